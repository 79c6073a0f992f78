// Linking: a code that this installation shows and the phone takes, or one that the phone shows and
// the user types here.

#include "LinkAddress.h"
#include "LinkService.h"
#include "LinkTexts.h"

#include <utility>

namespace
{
constexpr const char* codeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int codeLength = 8;

// A token goes into a request header: printable ASCII without spaces, or it is no token at all.
bool isUsableToken (const juce::String& token)
{
    if (token.isEmpty())
        return false;

    for (auto c : token)
        if (c < 0x21 || c > 0x7e)
            return false;

    return true;
}
} // namespace

void LinkService::makeCode (std::function<void (juce::String, juce::Time, juce::String)> onCode,
                            std::function<void (bool, juce::String)> onDone)
{
    post ([this, onCode = std::move (onCode), onDone = std::move (onDone)]() mutable {
        const auto reply = http ("POST", "/v1/codes", {}, {});
        const auto json = reply.json();
        const auto newCode = json["code"].toString();
        const auto secret = json["secret"].toString();

        if (! reply.succeeded() || newCode.isEmpty() || secret.isEmpty())
        {
            // The code shown before, if any, stays pending with its own callback.
            deliver ([onCode, text = reply.error (linktext::makeCodeFailed)] { onCode ({}, juce::Time (0), text); });
            return;
        }

        const auto expires = juce::Time (static_cast<juce::int64> (json["expires"]));
        std::function<void (bool, juce::String)> replaced; // let go of outside the lock, uncalled
        {
            const juce::ScopedLock hold (lock);
            code = newCode;
            codeSecret = secret;
            replaced = std::exchange (onLinked, std::move (onDone));
            lastPoll = juce::Time::getMillisecondCounter();
        }

        deliver ([onCode, newCode, expires] { onCode (newCode, expires, {}); });
    });
}

void LinkService::pollCode()
{
    juce::String polled, secret;
    {
        const juce::ScopedLock hold (lock);
        polled = code;
        secret = codeSecret;
    }

    const auto reply = http ("GET", "/v1/codes/" + escapedPathSegment (polled) + "?secret=" + escapedQueryValue (secret), {}, {});
    const auto json = reply.json();

    if (reply.succeeded() && json["state"].toString() == "waiting")
        return;

    std::function<void (bool, juce::String)> onDone;
    {
        const juce::ScopedLock hold (lock);

        // Cancelled or replaced while the request ran: this reply no longer means anything.
        if (code != polled)
            return;

        onDone = std::exchange (onLinked, nullptr);
        code.clear();
        codeSecret.clear();
    }

    finishPolledCode (reply, json["token"].toString(), std::move (onDone));
}

void LinkService::finishPolledCode (const Reply& reply, const juce::String& newToken,
                                    std::function<void (bool, juce::String)> onDone)
{
    bool ok = false;
    juce::String text;

    if (reply.succeeded() && reply.json()["state"].toString() == "linked" && acceptLinkToken (newToken))
    {
        ok = true;
        text = linktext::linked;
    }
    else if (reply.hasStatus (404) || reply.hasStatus (410))
    {
        text = linktext::codeExpired;
    }
    else
    {
        text = reply.error (linktext::linkingStopped);
    }

    if (onDone != nullptr)
        deliver ([onDone = std::move (onDone), ok, text] { onDone (ok, text); });
}

bool LinkService::acceptLinkToken (const juce::String& newToken)
{
    if (! isUsableToken (newToken))
        return false;

    setToken (newToken);
    syncRequested = true;
    notify();
    return true;
}

void LinkService::claimCode (const juce::String& typedCode, std::function<void (bool, juce::String)> onDone)
{
    const auto normalised = typedCode.toUpperCase().retainCharacters (codeAlphabet);

    if (normalised.length() != codeLength)
    {
        juce::MessageManager::callAsync ([onDone = std::move (onDone)] { onDone (false, linktext::codeLength); });
        return;
    }

    post ([this, normalised, onDone = std::move (onDone)] {
        const auto reply = http ("POST", "/v1/codes/" + escapedPathSegment (normalised) + "/claim", {}, {});

        if (reply.succeeded() && acceptLinkToken (reply.json()["token"].toString()))
            deliver ([onDone] { onDone (true, linktext::linked); });
        else
            deliver ([onDone, text = reply.error (linktext::claimFailed)] { onDone (false, text); });
    });
}

void LinkService::cancelCode()
{
    std::function<void (bool, juce::String)> released;
    {
        const juce::ScopedLock hold (lock);
        code.clear();
        codeSecret.clear();
        released = std::exchange (onLinked, nullptr);
    }
    // released goes here, outside the lock: whatever its captures hold is let go without a call.
}
