#pragma once

#include <juce_core/juce_core.h>

// What a fault does to a request that it matches.
enum class FaultKind
{
    status,    // answers with a status and, when given, an "error" text
    malformed, // answers 200 with JSON that ends half-way
    huge,      // answers 200 with a body far larger than any room, made while it is sent
    hang,      // never answers; the connection closes when the faults are cleared or the server stops
    trickle,   // the real reply, its body sent a few bytes a second
    cutOff,    // the real reply, its body cut off half-way and the connection closed
    redirect,  // answers with a redirect to another address
    revoked    // answers 401 as for a token that the phone revoked
};

// One fault that a test asked for: which requests it meets, what it does and how often.
struct Fault
{
    int id = 0;
    juce::String request;    // a request kind ("downloadRoom", ...), or empty for any
    juce::String pathPrefix; // the start of the path without its query, or empty for any
    FaultKind kind = FaultKind::status;
    int times = 1;           // how many matching requests it meets; 0 for all until cleared
    int status = 500;        // for status and redirect
    juce::String error;      // for status; empty sends an object without "error"
    juce::int64 bytes = 300 * 1024 * 1024; // for huge
    int bytesPerSecond = 4;  // for trickle
    juce::String location;   // for redirect

    bool matches (const juce::String& requestKind, const juce::String& path) const;
};

// Reads a fault from the JSON that a test posts (field names as in Fault, "fault" for the kind:
// "status", "malformed", "huge", "hang", "trickle", "cutOff", "redirect" or "revoked"). False, with
// a sentence in error, for a fault that can't be done. Any thread.
bool parseFault (const juce::var& json, Fault& fault, juce::String& error);

juce::var faultJson (const Fault& fault);
