#pragma once

// A stand-in for the link server that answers with replies written by the test, for the few replies
// the real server never gives (list elements without an id, ids with any characters, a secret with
// reserved characters). It listens on a free port of 127.0.0.1 and notes every request target as it
// arrived, query included.

#include <httplib.h>
#include <juce_core/juce_core.h>

#include <mutex>
#include <thread>
#include <vector>

class ScriptedServer
{
public:
    struct Route
    {
        const char* method;  // "GET" or "POST"
        const char* pattern; // a regular expression for the path
        httplib::Server::Handler handler;
    };

    explicit ScriptedServer (std::vector<Route> routes)
    {
        for (auto& route : routes)
        {
            auto noted = [this, handler = std::move (route.handler)] (const httplib::Request& request, httplib::Response& response) {
                {
                    const std::lock_guard<std::mutex> hold (lock);
                    seen.push_back (request.target.empty() ? request.path : request.target);
                }
                handler (request, response);
            };

            if (juce::String (route.method) == "GET")
                server.Get (route.pattern, noted);
            else
                server.Post (route.pattern, noted);
        }

        port = server.bind_to_any_port ("127.0.0.1");
        listener = std::thread ([this] { server.listen_after_bind(); });
        while (! server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~ScriptedServer()
    {
        server.stop();
        listener.join();
    }

    juce::String baseUrl() const { return "http://127.0.0.1:" + juce::String (port); }

    std::vector<std::string> targets() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return seen;
    }

    static void replyJson (httplib::Response& response, const juce::var& json, int status = 200)
    {
        response.status = status;
        response.set_content (juce::JSON::toString (json, true).toStdString(), "application/json");
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread listener;
    mutable std::mutex lock;
    std::vector<std::string> seen;
};
