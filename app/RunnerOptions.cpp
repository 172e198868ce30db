/*
 * Turns the command line into RunnerOptions, or into an outcome of Help or Error. Most options
 * that take a value have a handler in one map; parse() registers them with CLI11, whose callbacks
 * run the handlers, and these write straight into the result. A handler's complaint is noted and
 * not thrown, so that a request for help still wins over it. Checks that involve two options or
 * the words left over come after the parse.
 */
#include "app/RunnerOptions.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "game/frame/NuboSceneTable.h"

namespace nubo {
namespace {

// Accepts a text only when from_chars uses all of it and the value fits T: "80" gives 80, while
// "80px", " 80" and an empty text give nothing. The type sets the range as well, so an unsigned T
// refuses a minus sign.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<Size> parseWindow(std::string_view text) {
    // Splits at the first lowercase x: "720x1280" gives 720 and 1280, while "720x1280x2" fails
    // because "1280x2" is not a number.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    auto w = parseNumber<int>(text.substr(0, x));
    auto h = parseNumber<int>(text.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > RunnerOptions::kMaxWindowSide ||
        *h > RunnerOptions::kMaxWindowSide) {
        return std::nullopt;
    }
    return Size(static_cast<float>(*w), static_cast<float>(*h));
}

// Only plain web addresses: anything else could make the client open files or other schemes.
bool isWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.starts_with(scheme) && url.size() > scheme.size()) {
            return true;
        }
    }
    return false;
}

constexpr const char* kContentOption = "--content";
constexpr const char* kSetOption = "--set";
constexpr const char* kCheckContentOption = "--check-content";

// Each option that takes a value checks and stores it, or returns why it cannot.
using ValueHandler = std::function<std::string(RunnerOptions&, const std::string&)>;

const std::map<std::string_view, ValueHandler>& valueOptions() {
    // Built on the first call and kept until the program ends, so the references that parse()
    // hands to its callbacks stay valid. The keys are views of string literals, which last just as
    // long.
    static const std::map<std::string_view, ValueHandler> handlers = {
        {kContentOption,
         [](RunnerOptions& o, const std::string& v) -> std::string {
             // The folder must exist when the command line is read. --check-content shares this
             // handler, so its folder is checked and stored the same way.
             if (!std::filesystem::is_directory(v)) {
                 return "is not a folder: " + v;
             }
             o.contentDir = v;
             return "";
         }},
        {"--data",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             if (v.empty()) {
                 return "needs a folder";
             }
             // Unlike the --content folder, this one need not exist yet.
             o.dataDir = v;
             return "";
         }},
        {kSetOption,
         [](RunnerOptions& o, const std::string& v) -> std::string {
             // Splits at the first equals sign: "a=b=c" sets a to "b=c" and "a=" sets it to an
             // empty text, while "=b" has no key and is refused.
             std::size_t eq = v.find('=');
             if (eq == std::string::npos || eq == 0) {
                 return "needs KEY=VALUE, got: " + v;
             }
             o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
             return "";
         }},
        {"--window",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             auto size = parseWindow(v);
             if (!size) {
                 return "needs WIDTHxHEIGHT in points (1 to " +
                        std::to_string(RunnerOptions::kMaxWindowSide) + "), got: " + v;
             }
             o.window = *size;
             return "";
         }},
        {"--safe-top",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             // Zero is allowed. The upper bound depends on --window and is checked at the end of
             // parse().
             auto top = parseNumber<int>(v);
             if (!top || *top < 0) {
                 return "needs a whole number of points, got: " + v;
             }
             o.safeTop = static_cast<float>(*top);
             return "";
         }},
        {"--server",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             if (!isWebAddress(v)) {
                 return "needs an http:// or https:// address, got: " + v;
             }
             o.server = v;
             return "";
         }},
        {"--seed",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             auto seed = parseNumber<unsigned int>(v);
             if (!seed) {
                 return "needs a non-negative whole number, got: " + v;
             }
             o.seed = *seed;
             return "";
         }},
        {"--script",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             if (!std::filesystem::is_regular_file(v)) {
                 return "is not a file: " + v;
             }
             o.script = v;
             return "";
         }},
        {"--shots",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             if (v.empty()) {
                 return "needs a folder";
             }
             o.shots = v;
             return "";
         }},
        {"--demo",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             if (v == RunnerOptions::kEngineDemoName) {
                 o.demo = RunnerOptions::Demo::Engine;
             } else if (v == RunnerOptions::kToolkitDemoName) {
                 o.demo = RunnerOptions::Demo::Toolkit;
             } else if (v == RunnerOptions::kSkeletonsDemoName) {
                 o.demo = RunnerOptions::Demo::Skeletons;
             } else if (v == RunnerOptions::kLocksDemoName) {
                 o.demo = RunnerOptions::Demo::Locks;
             } else {
                 return std::string("needs ") + RunnerOptions::kEngineDemoName + ", " +
                        RunnerOptions::kToolkitDemoName + ", " + RunnerOptions::kSkeletonsDemoName +
                        " or " + RunnerOptions::kLocksDemoName + ", got: " + v;
             }
             return "";
         }},
        {"--start-scene",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             // The name is looked up while the command line is parsed, so NuboSceneTable must have
             // its rows by then. A name that leads to CS_NONE is refused like an unknown one.
             const NuboSceneRow* row = NuboSceneTable::getInstance().getRowByName(v);
             if (!row || row->scene == CS_NONE) {
                 return "needs a scene name such as CS_MASK, got: " + v;
             }
             o.startScene = v;
             return "";
         }},
        {"--monkey-mode",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             if (v == RunnerOptions::kMonkeyFreeName) {
                 o.monkeyMode = RunnerOptions::MonkeyMode::Free;
             } else if (v == RunnerOptions::kMonkeyStayName) {
                 o.monkeyMode = RunnerOptions::MonkeyMode::Stay;
             } else if (v == RunnerOptions::kMonkeyWalkName) {
                 o.monkeyMode = RunnerOptions::MonkeyMode::Walk;
             } else {
                 return std::string("needs ") + RunnerOptions::kMonkeyFreeName + ", " +
                        RunnerOptions::kMonkeyStayName + " or " + RunnerOptions::kMonkeyWalkName +
                        ", got: " + v;
             }
             return "";
         }},
        {"--monkey",
         [](RunnerOptions& o, const std::string& v) -> std::string {
             auto events = parseNumber<int>(v);
             // Zero is refused because RunSession takes 0 to mean no monkey and MonkeyCourse
             // divides by this count.
             if (!events || *events <= 0) {
                 return "needs a positive number of events, got: " + v;
             }
             o.monkey = *events;
             return "";
         }},
    };
    return handlers;
}

// Checks and stores each value of an option; the first value that cannot be used is kept in
// `refusal`, which is only read once it is clear that no --help asked for the usage instead.
void applyValues(RunnerOptions& options, const std::string& name, const ValueHandler& handler,
                 const std::vector<std::string>& values, std::string& refusal) {
    for (const std::string& value : values) {
        // An empty value is refused before the handler runs. Later values are still handled after
        // a refusal, but only the first message is kept, for example "--seed needs a non-negative
        // whole number, got: abc".
        std::string problem = value.empty() ? "needs a value" : handler(options, value);
        if (!problem.empty() && refusal.empty()) {
            refusal = name + " " + problem;
        }
    }
}

// Every option takes at most one value per use, so that a missing value reads as "needs a
// value" instead of swallowing the next option; --set may be used again and again, the others
// keep their last use.
CLI::Option* addOption(CLI::App& app, const std::string& name,
                       std::function<void(const std::vector<std::string>&)> apply) {
    // A second word after the option is left over and does not join the value: "--seed 3 4" keeps
    // 3 and reports 4 as unknown. With TakeLast, "--seed 3 --seed 7" hands on just 7, while two
    // uses of --set arrive as two values in one call.
    return app.add_option_function<std::vector<std::string>>(name, std::move(apply))
        ->expected(0, 1)
        ->allow_extra_args(false)
        ->multi_option_policy(name == kSetOption ? CLI::MultiOptionPolicy::TakeAll
                                                 : CLI::MultiOptionPolicy::TakeLast);
}

}  // namespace

RunnerOptions::Parsed RunnerOptions::parse(const std::vector<std::string>& args, bool hasDisplay) {
    Parsed parsed;
    RunnerOptions& options = parsed.options;
    // Returns a copy of parsed that still holds the options stored so far, so a caller has to look
    // at the outcome before using them.
    auto refuse = [&parsed](std::string message) {
        parsed.outcome = Outcome::Error;
        parsed.error = std::move(message);
        return parsed;
    };
    CLI::App app{"nubo"};
    app.set_help_flag("-h,--help");
    // Unknown words are refused below in our own words.
    app.allow_extras();
    app.add_flag("--headless", options.headless);
    app.add_flag("--strict", options.strict);
    app.add_flag("--stats", options.stats);
    std::string refusal;
    for (const auto& [name, handler] : valueOptions()) {
        // The name is copied because the callback outlives the loop pass, while the handler is a
        // reference to the entry in the static map. The callbacks run inside app.parse(), when
        // options and refusal still exist.
        addOption(app, std::string(name),
                  [&, name = std::string(name), &handler = handler](const auto& values) {
                      applyValues(options, name, handler, values, refusal);
                  });
    }
    // The folder is optional: without one the check takes the --content folder.
    addOption(app, kCheckContentOption, [&](const std::vector<std::string>& values) {
        options.checkContent = true;
        // No values and a single empty value both mean that no folder was given: contentDir stays
        // as it is and only the check is asked for.
        if (!values.empty() && !values.front().empty()) {
            applyValues(options, kCheckContentOption, valueOptions().at(kContentOption), values,
                        refusal);
        }
    });

    // CLI11 takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise a request for
    // help would come out as an error.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.outcome = Outcome::Help;
        return parsed;
    } catch (const CLI::ParseError& error) {
        return refuse(error.what());
    }
    // The order decides which message is shown when several things are wrong: a refused value
    // comes before an unknown word, and that before a clash between two options. Only the first
    // word left over is named.
    if (!refusal.empty()) {
        return refuse(refusal);
    }
    if (!app.remaining().empty()) {
        return refuse("unknown option: " + app.remaining().front());
    }
    // Checked here because the two options may come in either order. In a window 1280 high, 1279
    // passes and 1280 is refused, so that the safe area RunSession computes keeps some height.
    if (options.safeTop >= options.window.height) {
        return refuse("--safe-top must be less than the window height");
    }
    // Applied after the parse, so without a display the run is headless whether or not --headless
    // was given.
    if (!hasDisplay) {
        options.headless = true;
    }
    return parsed;
}

std::string RunnerOptions::usage() {
    // The options, defaults and names are written out by hand, so a change to an option, its
    // default or a demo or mode name has to be made here as well.
    return "usage: nubo [options]\n"
           "  --content DIR      content folder (default: the built sample content)\n"
           "  --data DIR         folder for saved data and settings (default: per-user folder)\n"
           "  --set KEY=VALUE    write a setting before launch; true/false are booleans,\n"
           "                     whole numbers integers, anything else text (repeatable)\n"
           "  --window WxH       window size in points (default: 720x1280)\n"
           "  --safe-top N       points at the top covered by a notch (default: 0)\n"
           "  --server URL       app-list server, http:// or https:// (default: the embedded\n"
           "                     sample server on 127.0.0.1)\n"
           "  --seed N           seed of the pseudo-random source (default: 1)\n"
           "  --headless         no window; fixed 1/60 s frames (default when there is no "
           "display)\n"
           "  --script FILE      play a script of taps, drags, waits, shots and expects\n"
           "  --shots DIR        folder for the script's screenshots (default: beside the "
           "script)\n"
           "  --monkey EVENTS    play that many seeded random taps, drags and back presses\n"
           "  --monkey-mode MODE free (default: anywhere), stay (in the scene it starts in,\n"
           "                     skipping the bar's home, map and next buttons and the back\n"
           "                     key) or walk (every scene in turn, EVENTS in each, staying)\n"
           "  --strict           fail the run when a data file or named node was missing\n"
           "  --stats            print frame times, peak memory and the slowest frames at the end\n"
           "  --demo NAME        show a demo instead of the game: engine (the engine's demo\n"
           "                     scene), toolkit (the game's shelves, painting and lists),\n"
           "                     skeletons (the shared skeleton sets animating) or locks\n"
           "                     (a dress list behind advertisements, with the host)\n"
           "  --start-scene NAME enter that scene (CS_MASK, ...) right after launch\n"
           "  --check-content [DIR]\n"
           "                     check a content folder (default: the --content one) against\n"
           "                     what the game loads, list what is missing or broken, stop\n"
           "  --help             show this list\n"
           "The exit status is 0 when the run and every expect succeeded, 1 when they did not,\n"
           "2 for a command line that cannot be run; --check-content exits 1 when anything is\n"
           "missing or broken.\n";
}

}  // namespace nubo
