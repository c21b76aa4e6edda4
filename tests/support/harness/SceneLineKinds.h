// The scene report's kinds of line as engine/README.md lists them, and whether a printed line is of one of them.
#pragma once

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

/**
 * The forms of the README's section "The scene report's lines": every backticked form at the
 * start of a bullet, up to the colon after them ("- `a`, `b`: meaning" gives a and b). Empty when
 * the file or the section is missing.
 */
inline std::vector<std::string> readmeSceneLineKinds(const std::string& readme) {
    std::ifstream in(readme);
    std::vector<std::string> kinds;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) {
            inSection = line == "### The scene report's lines";
            continue;
        }
        if (!inSection || line.rfind("- `", 0) != 0) continue;
        for (std::size_t at = 2; at < line.size() && line[at] == '`';) {
            const std::size_t end = line.find('`', at + 1);
            if (end == std::string::npos) break;
            kinds.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
            if (line.compare(at, 2, ", ") != 0) break;
            at += 2;
        }
    }
    return kinds;
}

/**
 * A form as a whole-line pattern: "<...>" one word, ""<...>"" a quoted text (which may hold
 * blanks and quotes: the rest of the line decides where it ends), "a|b" one of the words,
 * "[...]" a part that may be left out.
 */
inline std::regex sceneLinePattern(const std::string& form) {
    std::string pattern;
    std::string word;  // the literal word being read, for its alternatives
    const auto flushWord = [&] {
        if (word.empty()) return;
        if (word.find('|') != std::string::npos) {
            pattern += "(?:" + word + ")";
        } else {
            pattern += word;
        }
        word.clear();
    };
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (c == '"' && form.compare(i, 2, "\"<") == 0) {
            flushWord();
            const std::size_t close = form.find(">\"", i);
            pattern += "\".*?\"";
            i = close == std::string::npos ? form.size() : close + 1;
        } else if (c == '<') {
            flushWord();
            const std::size_t close = form.find('>', i);
            pattern += "\\S+";
            i = close == std::string::npos ? form.size() : close;
        } else if (c == '[') {
            flushWord();
            pattern += "(?:";
        } else if (c == ']') {
            flushWord();
            pattern += ")?";
        } else if (c == ' ') {
            flushWord();
            pattern += ' ';
        } else if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '|' || c == '_') {
            word += c;
        } else {
            flushWord();
            pattern += std::string("\\") + c;
        }
    }
    flushWord();
    return std::regex(pattern, std::regex::ECMAScript);
}

/**
 * Tells printed "scene: ..." lines of the forms from those that are of none (the host's own
 * "running", "layer" and "end" lines count as known). A form is tried only on lines that start
 * with its first word, and a line once known is not matched again: a run asks for thousands of
 * reports that mostly repeat.
 */
class SceneLineChecker {
public:
    explicit SceneLineChecker(const std::vector<std::string>& forms) {
        for (const std::string& form : forms) add(form);
        add("running <class>");
        add("layer <class> tag <t> z <z> visible|hidden");
        add("end");
        add("none");
    }
    /** The lines of `report` starting "scene: " whose rest is of no form. */
    std::vector<std::string> unknown(const std::string& report) {
        std::vector<std::string> out;
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("scene: ", 0) != 0 || _known.count(line) != 0) continue;
            const std::string body = line.substr(7);
            bool known = false;
            for (const auto& [first, pattern] : _patterns) {
                if (body.compare(0, first.size(), first) == 0 && std::regex_match(body, pattern)) {
                    known = true;
                    break;
                }
            }
            if (known) {
                _known.insert(line);
            } else {
                out.push_back(line);
            }
        }
        return out;
    }

private:
    void add(const std::string& form) {
        // The literal start of the form, up to its first placeholder, optional part or choice.
        const std::size_t cut = form.find_first_of("<[\"|");
        std::string first = form.substr(0, cut);
        if (cut != std::string::npos && form[cut] == '|') first = first.substr(0, first.rfind(' ') + 1);
        _patterns.emplace_back(first, sceneLinePattern(form));
    }

    std::vector<std::pair<std::string, std::regex>> _patterns;
    std::set<std::string> _known;
};

/** The printed "scene: ..." lines of `report` that are of none of the forms. */
inline std::vector<std::string> unknownSceneLines(const std::string& report, const std::vector<std::string>& forms) {
    return SceneLineChecker(forms).unknown(report);
}

}  // namespace engine::test
