/*
 * Turns a text script into a list of deferred actions on a `Player`. `ReadScript` takes the input
 * line by line and hands each one as `Words` to `ReadAction`, which picks the command by its first
 * word. Arguments are consumed and checked while reading and captured by value in the returned
 * action, so running it parses nothing more. `Words` is a cursor shared by these functions: what
 * one has read, the next no longer sees.
 */
#include "playtest/script.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include <fmt/format.h>

#include "app/arguments.h"
#include "playtest/player.h"

namespace playtest {

using app::UsageError;
using Action = std::function<void(Player&)>;

namespace {

/// The words of one line.
class Words {
public:
    // Without a "#", `find` gives `npos` and the whole line is kept. A "#" inside a word cuts that
    // word too.
    explicit Words(const std::string& line) : stream(line.substr(0, line.find('#'))) {}

    // Skips white space but takes no word, so it can be asked repeatedly and before optional
    // arguments.
    bool IsEmpty() { return (stream >> std::ws).eof(); }

    std::string Next() {
        std::string word;
        if (!(stream >> word)) throw UsageError("a word is missing");
        return word;
    }

    // The whole word must be the number: as an int, "1.5" stops at the point and is refused. An
    // int too large fails through `error`.
    template <class T>
    static T ToNumber(const std::string& word) {
        T number{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // Written as `!(number >= 0)` so that "nan" fails as well; "inf" passes that test and is
        // caught by `isfinite`.
        if (error != std::errc() || *end != '\0' || !(number >= 0) || !std::isfinite(static_cast<double>(number))) {
            throw UsageError(fmt::format("\"{}\" is no number from 0 up", word));
        }
        return number;
    }

    int Count() { return ToNumber<int>(Next()); }
    double Seconds() { return ToNumber<double>(Next()); }
    double SecondsOr(double usual) { return IsEmpty() ? usual : Seconds(); }

    template <class T>
    T OneOf(std::initializer_list<std::pair<std::string_view, T>> choices) {
        const std::string word = Next();
        for (const auto& [name, value] : choices) {
            if (name == word) return value;
        }
        throw UsageError(fmt::format("\"{}\" is not one of the choices", word));
    }

private:
    std::istringstream stream;
};

Action ReadDrive(Words& words) {
    const auto temper =
        words.OneOf<Temper>({{"careful", Temper::Careful}, {"reckless", Temper::Reckless}, {"idle", Temper::Idle}});
    if (words.IsEmpty()) return [=](Player& player) { player.Drive(temper, std::nullopt); };
    // The third word is either "until" or a number, so it is read as text first: "drive careful
    // 20" plays for 20 seconds, "drive careful until" needs a key after it.
    const std::string limit = words.Next();
    if (limit == "until") return [=, key = words.Next()](Player& player) { player.DriveUntil(temper, key); };
    return [=, seconds = Words::ToNumber<double>(limit)](Player& player) { player.Drive(temper, seconds); };
}

void PrintReport(Player& player) {
    fmt::print("{}\n", player.Report());
    // Hands the report on at once, so that it is already out if a later "crash" ends the process.
    std::fflush(stdout);
}

Action ReadAction(Words& words) {
    const std::string verb = words.Next();
    if (verb == "until" || verb == "tap" || verb == "press") {
        const std::string name = words.Next();
        // The time limit is optional: 30 seconds for a window, 15 for a tap or press.
        const double seconds = words.SecondsOr(verb == "until" ? 30 : 15);
        const auto method = verb == "tap" ? &Player::Tap : verb == "press" ? &Player::Press : &Player::WaitForWindow;
        return [=](Player& player) { (player.*method)(name, seconds); };
    }
    if (verb == "try") return [control = words.Next()](Player& player) { player.TryTap(control); };
    if (verb == "double") {
        // Separate statements fix the order of reading: control, gap, then the optional number of
        // taps.
        std::string control = words.Next();
        const double gap = words.Seconds();
        const int taps = words.IsEmpty() ? 2 : words.Count();
        if (taps < 2) throw UsageError("a double tap is two taps or more");
        return [control = std::move(control), gap, taps](Player& player) { player.DoubleTap(control, gap, taps); };
    }
    if (verb == "swipe") {
        return [side = words.OneOf<int>({{"left", -1}, {"right", 1}})](Player& player) { player.Swipe(side); };
    }
    if (verb == "wait") return [seconds = words.Seconds()](Player& player) { player.Wait(seconds); };
    if (verb == "pause") return [seconds = words.Seconds()](Player& player) { player.Pause(seconds); };
    if (verb == "monkey") return [seconds = words.Seconds()](Player& player) { player.Monkey(seconds); };
    if (verb == "level") return [index = words.Count()](Player& player) { player.LoadLevel(index); };
    if (verb == "special") return [id = words.Next()](Player& player) { player.LoadSpecialLevel(id); };
    if (verb == "show") return [key = words.Next()](Player& player) { player.ShowWindow(key); };
    if (verb == "hide") return [key = words.Next()](Player& player) { player.HideWindow(key); };
    if (verb == "gold") return [amount = words.Count()](Player& player) { player.AddGold(amount); };
    if (verb == "shot") return [file = words.Next()](Player& player) { player.Shot(file); };
    if (verb == "drive") return ReadDrive(words);
    if (verb == "settle") return &Player::Settle;
    if (verb == "reach") return [control = words.Next()](Player& player) { player.Reach(control); };
    if (verb == "recover") return &Player::Recover;
    if (verb == "claim") return &Player::Claim;
    if (verb == "shop") return &Player::Shop;
    if (verb == "back") return &Player::PressBack;
    if (verb == "report") return &PrintReport;
    // `_Exit` runs no destructors, so the player never gets to write its sound file.
    if (verb == "crash") return [](Player&) { std::_Exit(0); };
    throw UsageError("there is no such command");
}

}  // namespace

std::vector<Command> ReadScript(std::istream& input) {
    std::vector<Command> script;
    int number = 0;
    for (std::string line; std::getline(input, line);) {
        // Blank and comment lines are counted too, so the number matches the script as an editor
        // shows it.
        const std::string source = fmt::format("line {} ({})", ++number, line);
        Words words(line);
        if (words.IsEmpty()) continue;
        try {
            script.push_back({source, ReadAction(words)});
            // Leftover words are an error: "swipe left 3" is refused here, after its action was
            // added, and the throw discards the whole list.
            if (!words.IsEmpty()) throw UsageError("there are too many words");
        } catch (const UsageError& error) {
            throw UsageError(fmt::format("{}: {}.", source, error.what()));
        }
    }
    return script;
}

}  // namespace playtest
