/*
 * Turns script text into a list of commands, or into one error message. parse() cuts the text into
 * lines, withoutComment() and splitWords() reduce each to words, and parseCommand() checks them
 * and fills a ScriptCommand. Words are views into the caller's text, so the names, arguments and
 * text a command keeps are copied into strings. The first bad line ends the parse and discards the
 * commands read before it.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nubo {
namespace {

// '\r' counts as a blank so that files with CRLF line ends parse the same.
constexpr std::string_view kBlanks = " \t\r";

bool isBlank(char c) {
    return kBlanks.find(c) != std::string_view::npos;
}

// A '#' that stands alone as a word starts a comment; one inside a word is a node path's tag
// ("step#2") and a word starting with it is a bare tag ("#2"), except at the start of a line.
std::string_view withoutComment(std::string_view line) {
    std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos || line[start] == '#') {
        return {};
    }
    for (std::size_t i = start; i < line.size(); ++i) {
        // line[i - 1] is read only when line[i] is '#'; the character at `start` is not one, so i
        // is at least 1 there. "tap a#2 # note" keeps "tap a#2 ".
        bool alone = line[i] == '#' && isBlank(line[i - 1]) &&
                     (i + 1 == line.size() || isBlank(line[i + 1]));
        if (alone) {
            return line.substr(0, i);
        }
    }
    return line;
}

// `end` is the offset just past the word in its line, which lets parseCommand() take the rest of
// the line as it was written.
struct Word {
    std::string_view text;
    std::size_t end = 0;
};

std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        std::size_t begin = line.find_first_not_of(kBlanks, i);
        if (begin == std::string_view::npos) {
            break;
        }
        std::size_t end = line.find_first_of(kBlanks, begin);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        words.push_back({line.substr(begin, end - begin), end});
        i = end;
    }
    return words;
}

std::string_view trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

// Accepts the word only if the number fills it, so "1.5s" fails; from_chars also reads "inf" and
// "nan", which isfinite rejects. `seconds` may be overwritten even when this returns false.
bool parseSeconds(std::string_view text, float& seconds) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds >= 0 &&
           seconds <= Script::kMaxWaitSeconds;
}

// Fills the command from the words of its line, or returns what is wrong with them.
std::string parseCommand(const std::vector<Word>& words, std::string_view line,
                         ScriptCommand& command) {
    std::string_view verb = words[0].text;
    std::size_t count = words.size() - 1;
    // The count must be checked before this is called, since it indexes `words` directly; the
    // conditions below rely on || stopping early.
    auto target = [&](std::size_t index, ScriptTarget& into) {
        auto parsed = ScriptTarget::parse(words[index].text);
        if (parsed) {
            into = *parsed;
        }
        return parsed.has_value();
    };
    if (verb == "wait") {
        command.kind = ScriptCommand::Kind::Wait;
        if (count != 1 || !parseSeconds(words[1].text, command.seconds)) {
            return "wait needs one number of seconds (0 to " +
                   std::to_string(static_cast<int>(Script::kMaxWaitSeconds)) + ")";
        }
        return "";
    }
    if (verb == "tap") {
        command.kind = ScriptCommand::Kind::Tap;
        if (count != 1 || !target(1, command.from)) {
            return "tap needs one target (X,Y or a node path)";
        }
        return "";
    }
    if (verb == "drag") {
        command.kind = ScriptCommand::Kind::Drag;
        command.seconds = Script::kDefaultDragSeconds;
        if (count < 2 || count > 3 || !target(1, command.from) || !target(2, command.to)) {
            return "drag needs two targets and optionally seconds";
        }
        // A wait may last 0 seconds but a drag may not; the upper limit is the same for both.
        if (count == 3 && (!parseSeconds(words[3].text, command.seconds) || command.seconds <= 0)) {
            return "drag seconds must be a positive number";
        }
        return "";
    }
    if (verb == "key") {
        command.kind = ScriptCommand::Kind::Key;
        if (count != 1 || words[1].text != Script::kBackKey) {
            return "key knows only: key back";
        }
        command.name = Script::kBackKey;
        return "";
    }
    if (verb == "shot") {
        command.kind = ScriptCommand::Kind::Shot;
        if (count != 1) {
            return "shot needs one file name";
        }
        // A shot is written under the shots folder; a name that climbs out of it is refused.
        std::filesystem::path file(words[1].text);
        bool escapes = file.is_absolute();
        // Compared part by part: "a..b.png" passes, while "a/../b.png" is refused although it
        // would end up inside the folder.
        for (const auto& part : file) {
            escapes = escapes || part == "..";
        }
        if (escapes) {
            return "shot file must stay inside the shots folder";
        }
        command.name = std::string(words[1].text);
        return "";
    }
    if (verb == "host" || verb == "expect") {
        command.kind = verb == "host" ? ScriptCommand::Kind::Host : ScriptCommand::Kind::Expect;
        if (count == 0) {
            return std::string(verb) + " needs a name";
        }
        command.name = std::string(words[1].text);
        for (std::size_t i = 2; i < words.size(); ++i) {
            command.args.emplace_back(words[i].text);
        }
        // For `expect log two  words` the args are "two" and "words", while the text keeps the
        // double space. `line` has already lost its comment, so none of that ends up here.
        command.text = std::string(trimmed(line.substr(words[1].end)));
        return "";
    }
    return "unknown command '" + std::string(verb) + "'";
}

}  // namespace

Script::Parsed Script::parse(std::string_view text, const std::string& source) {
    Parsed parsed;
    parsed.script.source_ = source;
    int lineNumber = 0;
    std::size_t pos = 0;
    // With the text "a\n" the loop runs once more at pos == size for an empty last line; pos then
    // becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) {
            newline = text.size();
        }
        std::string_view line = withoutComment(text.substr(pos, newline - pos));
        pos = newline + 1;
        // Blank and comment lines are counted too, so the number matches the script file.
        ++lineNumber;
        std::vector<Word> words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        std::string problem = parseCommand(words, line, command);
        if (!problem.empty()) {
            parsed.error = source + ":" + std::to_string(lineNumber) + ": " + problem;
            parsed.script.commands_.clear();
            return parsed;
        }
        parsed.script.commands_.push_back(std::move(command));
    }
    return parsed;
}

Script::Script(std::string source, std::vector<ScriptCommand> commands)
    : source_(std::move(source)), commands_(std::move(commands)) {}

Script::Parsed Script::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened gives an empty script and an error without a line number.
        Parsed parsed;
        parsed.error = path + ": cannot read the script";
        return parsed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

}  // namespace nubo
