/*
 * Turns the text of a script into a list of ScriptStep values, or into one error that names the
 * line. ParseScript cuts the text into lines, Tokenize splits each into words and quoted texts,
 * and ParseStep checks the arguments and fills in the step. The helpers report by string, where
 * empty means success, and the first error ends the parse. Nothing here touches the game; whether
 * an element, a text or a song exists shows only when the steps are run.
 */
#include "app/scenario_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mivo {
namespace {

// Quoting is kept because it changes the meaning: tap "ok" looks for a text and tap ok for an
// element id.
struct Token {
    std::string text;
    bool quoted = false;
};

struct KeyName {
    const char* name;
    Key key;
};
// Names are in lower case because the wanted name is lowered before the search. A key may have two
// names; ScriptKeyName gives the first, so Key::Back reads "escape". The list in the unknown-key
// message is written by hand and needs the same additions.
constexpr KeyName kKeyNames[] = {
    {"escape", Key::Back}, {"back", Key::Back},   {"enter", Key::Enter}, {"space", Key::Space},
    {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
    {"a", Key::A},         {"d", Key::D},         {"w", Key::W},         {"s", Key::S},
    {"p", Key::P},         {"f11", Key::F11},
};

std::string Lower(std::string text) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char outside ASCII can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Splits a line into words and quoted texts, and cuts it at a '#' outside quotes.
// Empty error: fine.
std::string Tokenize(std::string_view line, std::vector<Token>& out, std::string& source) {
    std::size_t i = 0;
    // Where the kept part of the line ends: at the comment sign if there is one, otherwise at the
    // line's full length.
    std::size_t end = line.size();
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') {
            end = i;
            break;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                // A backslash escapes only a quote or another backslash. Before anything else it
                // stays in the text, so "a\n" is the three characters a, backslash and n.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += q;
                }
            }
            if (!closed) return "a text in quotes has no closing quote";
        } else {
            // A comment may follow a word without a space: ok#note gives the word ok.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') {
                if (line[i] == '"') return "a quote in the middle of a word";
                token.text += line[i++];
            }
        }
        out.push_back(std::move(token));
    }
    // The step as written, without its comment and outer spaces, is what failure messages quote.
    std::string_view kept = line.substr(0, end);
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.back()))) kept.remove_suffix(1);
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.front()))) kept.remove_prefix(1);
    source = std::string(kept);
    return {};
}

bool ParseSeconds(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // from_chars stops at the first character that does not fit, so ptr must have reached the end:
    // "5s" is refused. It also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == last && std::isfinite(out) && out >= 0 && out <= kMaxScriptWaitSeconds;
}

bool EndsWithPng(const std::string& path) {
    // The name needs something before the ending: "a.PNG" passes, while ".png" and "shots/.png" do
    // not. The size test comes first and keeps both index calculations within the string.
    return path.size() > 4 && Lower(path.substr(path.size() - 4)) == ".png" && path[path.size() - 5] != '/';
}

// Empty: the step is filled in; otherwise what is wrong with it.
std::string ParseStep(const std::vector<Token>& tokens, ScriptStep& step) {
    // Needs at least one token; ParseScript does not call this for blank or comment lines.
    const std::string& name = tokens[0].text;
    const std::size_t arguments = tokens.size() - 1;
    // Gives an empty string when the count fits. The branches call it before they read tokens[1],
    // so that index exists by then.
    auto needs = [&](std::size_t least, std::size_t most, const char* what) -> std::string {
        if (arguments < least || arguments > most) return name + " takes " + what;
        return {};
    };
    if (tokens[0].quoted) return "a step starts with its name, not a text in quotes";
    if (name == "tap") {
        if (auto wrong = needs(1, 1, "an element id or a \"text\""); !wrong.empty()) return wrong;
        step.kind = ScriptStep::Kind::Tap;
        step.target = tokens[1].text;
        step.byText = tokens[1].quoted;
        if (step.target.empty()) return "tap needs an element id or a text that is not empty";
        return {};
    }
    if (name == "key") {
        if (auto wrong = needs(1, 1, "a key name"); !wrong.empty()) return wrong;
        const std::string wanted = Lower(tokens[1].text);
        const auto* found = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                         [&](const KeyName& k) { return wanted == k.name; });
        if (found == std::end(kKeyNames)) {
            return "unknown key '" + tokens[1].text +
                   "' (keys: escape, enter, space, left, right, up, down, a, d, w, s, p, f11)";
        }
        step.kind = ScriptStep::Kind::Key;
        step.key = found->key;
        return {};
    }
    if (name == "hold" || name == "release") {
        if (auto wrong = needs(1, 1, "left or right"); !wrong.empty()) return wrong;
        const std::string half = Lower(tokens[1].text);
        if (half != "left" && half != "right") return name + " takes left or right, not '" + tokens[1].text + "'";
        step.kind = name == "hold" ? ScriptStep::Kind::Hold : ScriptStep::Kind::Release;
        step.leftHalf = half == "left";
        return {};
    }
    if (name == "wait-state") {
        if (auto wrong = needs(1, 2, "a game state and, if you like, a time limit in seconds"); !wrong.empty()) {
            return wrong;
        }
        step.kind = ScriptStep::Kind::WaitState;
        if (!GameStateFromName(tokens[1].text, step.state)) {
            return "unknown game state '" + tokens[1].text + "' (e.g. Home, ActionPhase, Playing, Complete, Failed)";
        }
        step.seconds = kDefaultStateWaitSeconds;
        // ParseSeconds accepts 0, which is fine for a plain wait, but a time limit has to be above
        // it. Without a second argument the default set above stays.
        if (arguments == 2 && (!ParseSeconds(tokens[2].text, step.seconds) || step.seconds == 0)) {
            return "bad time limit '" + tokens[2].text + "' (seconds, above 0 and up to 3600)";
        }
        return {};
    }
    if (name == "wait") {
        if (auto wrong = needs(1, 1, "a number of seconds"); !wrong.empty()) return wrong;
        step.kind = ScriptStep::Kind::Wait;
        if (!ParseSeconds(tokens[1].text, step.seconds)) {
            return "bad number of seconds '" + tokens[1].text + "' (0 to 3600)";
        }
        return {};
    }
    if (name == "screenshot") {
        if (auto wrong = needs(1, 1, "a file name ending in .png"); !wrong.empty()) return wrong;
        step.kind = ScriptStep::Kind::Screenshot;
        step.target = tokens[1].text;
        if (!EndsWithPng(step.target)) return "screenshot writes PNG only: '" + step.target + "' does not end in .png";
        return {};
    }
    if (name == "expect-text") {
        if (auto wrong = needs(1, 1, "one \"text\" (in quotes when it has spaces)"); !wrong.empty()) return wrong;
        step.kind = ScriptStep::Kind::ExpectText;
        // Quotes are optional for a single word, since only the token's text is used here.
        step.target = tokens[1].text;
        if (step.target.empty()) return "expect-text needs a text that is not empty";
        return {};
    }
    if (name == "wait-text") {
        if (auto wrong = needs(1, 2, "one \"text\" and, if you like, a time limit in seconds"); !wrong.empty()) {
            return wrong;
        }
        step.kind = ScriptStep::Kind::WaitText;
        step.target = tokens[1].text;
        if (step.target.empty()) return "wait-text needs a text that is not empty";
        step.seconds = kDefaultStateWaitSeconds;
        if (arguments == 2 && (!ParseSeconds(tokens[2].text, step.seconds) || step.seconds == 0)) {
            return "bad time limit '" + tokens[2].text + "' (seconds, above 0 and up to 3600)";
        }
        return {};
    }
    if (name == "steer" || name == "autoplay") {
        if (auto wrong = needs(1, 1, "on or off"); !wrong.empty()) return wrong;
        const std::string how = Lower(tokens[1].text);
        if (how != "on" && how != "off") return name + " takes on or off, not '" + tokens[1].text + "'";
        step.kind = name == "steer" ? ScriptStep::Kind::Steer : ScriptStep::Kind::Autoplay;
        step.on = how == "on";
        return {};
    }
    if (name == "song") {
        if (auto wrong = needs(1, 1, "a song id"); !wrong.empty()) return wrong;
        step.kind = ScriptStep::Kind::Song;
        // The id cannot be checked yet, as the catalogue is looked up when the step runs.
        step.target = tokens[1].text;
        return {};
    }
    // The step names are listed by hand, so a new branch above needs its name added here too.
    return "unknown step '" + name +
           "' (steps: tap, key, hold, release, wait-state, wait, screenshot, expect-text, wait-text, steer, autoplay, song)";
}

}  // namespace

ScriptParse ParseScript(std::string_view text) {
    ScriptParse result;
    int number = 0;
    std::size_t start = 0;
    // The test includes the end of the text: after a final newline one more, empty line is read,
    // which adds no step. An empty text takes the same path.
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        std::string_view line = text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // Files with Windows line ends leave a carriage return here, as the split is at the
        // newline only.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        std::vector<Token> tokens;
        ScriptStep step;
        step.line = number;
        std::string wrong = Tokenize(line, tokens, step.source);
        if (wrong.empty() && !tokens.empty()) wrong = ParseStep(tokens, step);
        if (!wrong.empty()) {
            // A caller gets the whole script or none of it, never the steps that came before the
            // error.
            result.steps.clear();
            result.error = "line " + std::to_string(number) + ": " + wrong;
            return result;
        }
        if (!tokens.empty()) result.steps.push_back(std::move(step));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return result;
}

ScriptParse LoadScriptFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ScriptParse result;
        result.error = "cannot read the script '" + path + "'";
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    ScriptParse result = ParseScript(text.str());
    if (!result.Ok()) result.error = path + ", " + result.error;
    return result;
}

std::string_view ScriptKeyName(Key key) {
    for (const KeyName& k : kKeyNames) {
        // The view points at a string literal in the table, so it stays valid for the whole run.
        if (k.key == key) return k.name;
    }
    return "?";
}

}  // namespace mivo
