#pragma once

#include "FaultPlan.h"
#include "LinkServerState.h"

#include <httplib.h>

// A stand-in for the phone app that a person uses in a browser: plain forms, no scripts. Each
// form posts to /phone/..., which acts and sends the browser back to /phone with a note of what
// happened. Besides what a phone does, it can expire the link codes and plant faults, so that
// every path of Ekkora's panels can be tried by hand. Routes run on the server's request threads.
class PhonePage
{
public:
    PhonePage (LinkServerState& state, FaultPlan& faults);

    void install (httplib::Server& server);

private:
    LinkServerState& state;
    FaultPlan& faults;

    juce::String render (const juce::String& note);

    juce::String enterCode (const httplib::Request& request);
    juce::String showCode (const httplib::Request& request);
    juce::String unlink (const httplib::Request& request);
    juce::String addRoom (const httplib::Request& request);
    juce::String like (const httplib::Request& request);
    juce::String share (const httplib::Request& request);
    juce::String expireCodes (const httplib::Request& request);
    juce::String plantFault (const httplib::Request& request);
    juce::String clearFaults (const httplib::Request& request);
};
