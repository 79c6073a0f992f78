/*
 * Turns a matched fault into what the client sees. Most kinds answer in place of the route: a
 * status, a broken body, a huge body, a hang or a redirect. Trickle and cutOff let the route
 * answer first, then move its body into a content provider that sends it slowly or only half of
 * it. Providers give up once the stop signal is raised, so shutdown isn't held up by them.
 */
#include "FaultReplies.h"

#include "ApiSentences.h"
#include "DroppedConnection.h"
#include "HttpReplies.h"
#include "JsonValues.h"

#include <memory>

namespace
{
void sendStatus (const Fault& fault, httplib::Response& response)
{
    // The "error" property appears only when the fault names one; otherwise the body is an empty
    // object under the fault's status.
    sendJson (response, fault.status, fault.error.isNotEmpty() ? jsonObject ({ { "error", fault.error } })
                                                               : jsonObject ({}));
}

void sendMalformed (httplib::Response& response)
{
    response.status = 200;
    // A 200 with a JSON type whose body stops inside a string value, so no JSON parser accepts it.
    response.set_content (R"({"rooms": [{"id": "f00d", "name": "Half a)", "application/json");
}

// The body is made chunk by chunk while it goes out, so hundreds of megabytes cost one chunk.
void sendHuge (const Fault& fault, httplib::Response& response, const StopSignal& stop)
{
    // One shared 64 KiB chunk is reused for every write, and the lambda's copy of the pointer
    // keeps it alive after this function returns.
    auto chunk = std::make_shared<std::string> (64 * 1024, 'E');
    response.status = 200;
    response.set_content_provider (static_cast<size_t> (fault.bytes), "application/octet-stream",
                                   [chunk, &stop] (size_t, size_t length, httplib::DataSink& sink) {
                                       return ! stop.isRaised() && sink.write (chunk->data(), std::min (length, chunk->size()));
                                   });
}

void hang (const httplib::Request& request, const FaultPlan& plan, const StopSignal& stop)
{
    const auto clearingsBefore = plan.clearings();

    // Polls every 50 ms and ends when the stop signal is raised or clear() has run since this
    // request began; then the connection is dropped rather than answered.
    while (! stop.waitFor (std::chrono::milliseconds (50)) && plan.clearings() == clearingsBefore)
    {
    }

    dropConnectionOf (request);
}

void sendTrickling (const Fault& fault, httplib::Response& response, const StopSignal& stop)
{
    // The route's body moves into shared storage that the provider keeps, and the type the route
    // set is read back so the reply keeps it.
    auto body = std::make_shared<std::string> (std::move (response.body));
    const auto perSecond = static_cast<size_t> (fault.bytesPerSecond);
    const auto contentType = response.get_header_value ("Content-Type");

    response.set_content_provider (body->size(), contentType,
                                   [body, perSecond, &stop] (size_t offset, size_t length, httplib::DataSink& sink) {
                                       // The first piece goes out at once and each later one after
                                       // a one-second wait: a 10 000-byte body at 4 000 per second
                                       // arrives as 4 000, 4 000 and 2 000 bytes.
                                       if (offset > 0 && stop.waitFor (std::chrono::seconds (1)))
                                           return false;

                                       return sink.write (body->data() + offset, std::min (length, perSecond));
                                   });
}

// The header promises the whole body; returning false after half of it makes the library close
// the connection.
void sendCutOff (httplib::Response& response)
{
    auto body = std::make_shared<std::string> (std::move (response.body));
    const auto half = body->size() / 2;
    const auto contentType = response.get_header_value ("Content-Type");

    response.set_content_provider (body->size(), contentType,
                                   [body, half] (size_t offset, size_t, httplib::DataSink& sink) {
                                       // With a 9-byte body half is 4: the first call writes bytes
                                       // 0 to 3, and the next sees offset 4 and returns false.
                                       return offset < half && sink.write (body->data() + offset, half - offset);
                                   });
}
} // namespace

bool replacesReply (const Fault& fault)
{
    return fault.kind != FaultKind::trickle && fault.kind != FaultKind::cutOff;
}

void answerWithFault (const Fault& fault, const httplib::Request& request, httplib::Response& response,
                      const FaultPlan& plan, const StopSignal& stop)
{
    switch (fault.kind)
    {
        case FaultKind::status: return sendStatus (fault, response);
        case FaultKind::malformed: return sendMalformed (response);
        case FaultKind::huge: return sendHuge (fault, response, stop);
        case FaultKind::hang: return hang (request, plan, stop);
        case FaultKind::redirect: return response.set_redirect (fault.location.toStdString(), fault.status);
        case FaultKind::revoked: return sendError (response, 401, apiSentence::revoked);
        case FaultKind::trickle:
        // Left to spoilReply, which watch() calls after the route has run.
        case FaultKind::cutOff: break;
    }
}

void spoilReply (const Fault& fault, httplib::Response& response, const StopSignal& stop)
{
    if (fault.kind == FaultKind::trickle)
        sendTrickling (fault, response, stop);
    else if (fault.kind == FaultKind::cutOff)
        sendCutOff (response);
}
