/*
 * Collects names that could not be found or read, once per kind, in the order they were first
 * reported. A set spots repeats and a vector keeps the order; the two are filled and cleared
 * together.
 */
#include "engine/base/MissingLookups.h"

#include "engine/base/Log.h"

namespace nubo {
namespace {

struct Recorded {
    std::set<std::string> seen;
    std::vector<std::string> ordered;
};

Recorded& recorded() {
    static Recorded r;
    return r;
}

const char* kindName(MissingLookups::Kind kind) {
    switch (kind) {
        case MissingLookups::Kind::File:
            return "file";
        case MissingLookups::Kind::Node:
            return "node";
        case MissingLookups::Kind::Unreadable:
            return "unreadable file";
    }
    return "file";
}

}  // namespace

void MissingLookups::report(Kind kind, std::string_view name) {
    std::string entry = std::string(kindName(kind)) + " " + std::string(name);
    Recorded& r = recorded();
    // A repeat is neither stored nor logged, so a lookup that fails in each frame gives one line.
    if (!r.seen.insert(entry).second) {
        return;
    }
    r.ordered.push_back(entry);
    // An unreadable file's loader has already said what is wrong with it, in its one line.
    if (kind != Kind::Unreadable) {
        Log::print("missing %s", entry.c_str());
    }
}

const std::vector<std::string>& MissingLookups::all() {
    return recorded().ordered;
}

bool MissingLookups::empty() {
    return recorded().ordered.empty();
}

void MissingLookups::clear() {
    // Emptying the set too lets a name be reported and logged again.
    recorded().seen.clear();
    recorded().ordered.clear();
}

}  // namespace nubo
