/*
 * Runs the game on damaged copies of its content and judges it by exit status, reports and log. A
 * fault must either leave the player able to play or end the program with status 1, and the log is
 * searched for the message that tells where the fault lies. Each case breaks one file and puts it
 * back, so that faults do not add up. Saved data lives apart from the content: the first test
 * keeps one folder across runs to see which level is remembered, while the loops of the other two
 * give each case a new player.
 */
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include <fmt/core.h>

#include "app/support/play.h"
#include "engine/platform/paths.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

/// The game played from an edited copy of its content, as by someone who adds or changes a level.
class BrokenContentSlow : public PlayTest {
protected:
    // Each test gets its own copy, as the fixture is built anew for each, so edits never reach the
    // packaged content or another test.
    BrokenContentSlow() { fs::copy(engine::Paths::PackagedContent(), copy.Path(), fs::copy_options::recursive); }

    // Gives the whole file as one text. A file that cannot be opened reads as an empty text, not
    // as an error.
    std::string Read(const std::string& file) const {
        std::ostringstream text;
        text << std::ifstream(copy.Path() / file).rdbuf();
        return text.str();
    }
    // Changes the first match only. The replacement may refer to groups of the pattern, so "$1"
    // puts back what the first pair of parentheses caught.
    void Edit(const std::string& file, const std::string& pattern, const std::string& replacement) const {
        const std::string text = Read(file);
        const std::string edited =
            std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
        // Stops a test from passing or failing on content that was never changed, as when a
        // pattern no longer fits the file. The assertion leaves only this function, without
        // writing; the calling test goes on.
        ASSERT_NE(edited, text) << file;
        copy.Write(file, edited);
    }

    // The folder holds the player's saved data, and the content comes from the edited copy.
    // Passing a new folder gives a player with no past.
    Outcome PlayCopy(std::string script, const fs::path& folder) const {
        return PlaytestIn(folder, std::move(script), {"--content", copy.Path()}).Run();
    }
    // Plays in the test's own data folder, so successive calls continue the same player's game.
    Outcome PlayCopy(std::string script) const { return PlayCopy(std::move(script), data.Path()); }

    /// Where the player stands after the script, who wants nothing and can play.
    static bool CanPlay(const Outcome& outcome) {
        const auto reports = Report::AllIn(outcome.output);
        // The order matters: back() may be called only once the list is known not to be empty.
        // Only the last report counts, so the Play button has to be there at the end of the
        // script.
        return outcome.status == 0 && !reports.empty() && reports.back().Lists("controls", "Play");
    }

    TemporaryFolder copy;
};

// Each round plays four times in the same data folder: reach level 2, start again with that level
// broken, ask for it by script, and start once more. What one run saves is what the next begins
// with.
TEST_F(BrokenContentSlow, ALevelThatCannotBeLoadedLeavesTheGamePlayable) {
    const std::pair<const char*, const char*> breakages[] = {
        {R"("finish": \d+)", R"("finish": "far")"},
        {R"([\s\S]*)", ""},
    };
    for (const auto& [pattern, replacement] : breakages) {
        SCOPED_TRACE(replacement);
        // Undoes the breakage of the round before, since level 2 has to load before it can be
        // broken again.
        fs::copy_file(engine::Paths::PackagedContent() / "levels/market_day.json",
                      copy.Path() / "levels/market_day.json", fs::copy_options::overwrite_existing);
        const Outcome reached = PlayCopy("settle; level 2; report");
        ASSERT_EQ(reached.status, 0) << reached.log;
        // Makes sure the player really stands on level 2; otherwise the fall back to level 1 below
        // would prove nothing.
        EXPECT_EQ(Report::AllIn(reached.output).back()["level"], 2);

        Edit("levels/market_day.json", pattern, replacement);
        const Outcome next = PlayCopy("settle; report");
        EXPECT_TRUE(CanPlay(next)) << next.log;
        EXPECT_THAT(next.log, HasSubstr(*replacement ? "levels/market_day.json:7" : "levels/market_day.json:1"));
        EXPECT_EQ(Report::AllIn(next.output).back()["level"], 1);
        // Asked for by a script, it fails the script, though the game goes on with another.
        const Outcome asked = PlayCopy("settle; level 2");
        // Status 1 here is the script's failure. The run before had the same broken level and
        // ended with 0, because no step of its script asked for that level.
        EXPECT_EQ(asked.status, 1);
        EXPECT_THAT(asked.log, HasSubstr("level 2) failed: the level market_day could not be loaded"));

        // The level that loaded instead is the one remembered.
        const Outcome after = PlayCopy("settle; report");
        EXPECT_TRUE(CanPlay(after)) << after.log;
        // Had level 2 still been the remembered one, this start would have tried the broken file
        // again and logged an error.
        EXPECT_THAT(after.log, testing::Not(HasSubstr("error: ")));
    }
}

// Builds a table of broken files, adds generated cases for numbers out of range, and runs them all
// through one loop. The case without a configuration file comes after the loop, since that file is
// not put back.
TEST_F(BrokenContentSlow, AFileBrokenAtTheStartEitherLetsThePlayerPlayOrEndsTheProgramNamingIt) {
    const std::string config = Read("Core/config.json");
    // Returns the changed text without writing it, so the whole table is made from intact files
    // before the first one is broken. Unlike Edit, it does not check that the pattern matched.
    const auto edited = [&](const std::string& file, const std::string& pattern, const std::string& replacement) {
        return std::regex_replace(Read(file), std::regex(pattern), replacement,
                                  std::regex_constants::format_first_only);
    };
    // The path is well formed, since spaces between its commands draw nothing. The 300000 of them
    // leave only its size to object to.
    const std::string hugeSprite = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><path d="M0 0)" +
                                   std::string(300'000, ' ') + R"(l1 1"/></svg>)";
    const auto lineAt = [&](std::size_t offset) {
        return std::to_string(1 + std::count(config.begin(), config.begin() + offset, '\n'));
    };
    struct Case {
        // Replaces the whole file, so a case that changes one value carries the rest of the file
        // with it.
        std::string file;
        std::string text;
        /// In the log; the program ends with status 1 unless the game is still playable.
        std::string named;
        // Off unless a case says otherwise, so a new case expects the program to end.
        bool isPlayable = false;
    };
    // The file that is named need not be the one that is broken. Taking the road out of
    // levels/base.json is noticed in levels/fresh_paint.json, and a changed key in
    // ui/windows/general.json is reported at ui/hub.json, which looks for that window. Edits made
    // here directly on the configuration replace every match, while those through the helper stop
    // at the first. Line numbers outside the configuration are written out, so moving lines in
    // those files means changing them here.
    const Case cases[] = {
        {"Core/config.json", "", "Core/config.json is empty"},
        {"Core/config.json", config.substr(0, 3000),
         "Core/config.json ends at line " + lineAt(3000) + " before its last bracket"},
        {"Core/config.json", config.substr(0, config.size() - 30), "Core/config.json ends at line"},
        {"Core/config.json",
         std::regex_replace(config, std::regex(R"("referenceResolutionWidth": 1080)"),
                            R"("referenceResolutionWidth": -1)"),
         "\"referenceResolutionWidth\" takes numbers from 1 to 100000, not -1 (Core/config.json, at "
         "UI/mainCanvas/referenceResolutionWidth)",
         true},
        {"Core/config.json", std::regex_replace(config, std::regex("Fresh Paint"), R"(Fresh \x Paint)"),
         "Core/config.json, line " + lineAt(config.find("Fresh Paint")) + ":"},
        {"Core/config.json",
         std::regex_replace(config, std::regex(R"("levelTemplatePath": "levels/fresh_paint")"),
                            R"("levelTemplatPath": "levels/fresh_paint")"),
         "Core/config.json:" + lineAt(config.find("levels/fresh_paint")) +
             ": LevelItem has no field \"levelTemplatPath\""},
        {"Core/config.json",
         std::regex_replace(config, std::regex(R"("title": "Fresh Paint")"), R"("title": "Fresh Paint", "title": "")"),
         "Core/config.json:" + lineAt(config.find("Fresh Paint")) + ": \"title\" is given twice"},
        {"scenes/Game.json", "{", "scenes/Game.json:1"},
        {"ui/windows/general.json", "", "ui/windows/general.json:1"},
        {"settings/global.json", R"({"x": })", "settings/global.json:1"},
        {"palette.json", "", "palette.json:1"},
        {"levels/fresh_paint.json", "", "No level can be loaded. The last one said: levels/fresh_paint.json:1"},
        {"Core/config.json",
         std::regex_replace(config, std::regex(R"("levels": \[[\s\S]*?\n        \])"), R"("levels": [])"),
         "Core/config.json, at LevelsConfig/levels: the game has no level to play"},
        {"settings/player_cars.json", edited("settings/player_cars.json", R"("carTemplate": "@cars/coupe", )", ""),
         "settings/player_cars.json, at playerCars/0: the car has no \"carTemplate\""},
        {"settings/player_cars.json", R"({"playerCars": []})",
         "settings/player_cars.json: \"playerCars\" lists no car"},
        {"ui/windows/general.json",
         edited("ui/windows/general.json", R"("showTransitionTime": 0.3)", R"("showTransitionTime": 3600)"),
         "ui/windows/general.json:7: \"showTransitionTime\" takes numbers from 0 to 10, not 3600"},
        {"ui/windows/general.json", edited("ui/windows/general.json", R"("key": "General")", R"("key": "Generel")"),
         "ui/hub.json; the main screen is one whose key is \"Generel\""},
        {"levels/base.json",
         edited("levels/base.json", R"("children": \[\{ "template": "\$road" \}\])", R"("children": [])"),
         "levels/fresh_paint.json: there is no ground under the start"},
        {"levels/fresh_paint.json", edited("levels/fresh_paint.json", R"(\[0, 1, 280, 0\])", "[0, 1, 1e300, 0]"),
         "levels/fresh_paint.json:5: A path stays within 100000 m of the origin"},
        {"levels/kit/finish.json",
         edited("levels/kit/finish.json", R"("text": "FINISH")", R"("text": ")" + std::string(70'000, 'F') + '"'),
         "levels/kit/finish.json:3: a text of 70000 characters is longer than the 65536 allowed"},
        {"sprites/icons/map.svg", hugeSprite, "sprites/icons/map.svg: a sprite of"},
        {"scenes/Countryside.json", R"({"objects": [{"nmae": "Weather"}]})",
         "scenes/Countryside.json:1: an object has no \"nmae\"", true},
        {"settings/references.json", edited("settings/references.json", R"(\n  "playerCarsList": .*)", ""),
         "settings/references.json:1: \"playerCarsList\" is missing"},
        {"game/manager.json",
         edited("game/manager.json", R"("references": "settings/references")", R"("references": null)"),
         "game/manager.json:4: \"references\" is missing"},
        {"levels/base.json", edited("levels/base.json", R"("rules": "settings/rules/run")", R"("rules": null)"),
         "levels/base.json:16: \"config\" is missing"},
        {"ui/hub.json", edited("ui/hub.json", R"("camerasButton": "[^"]*")", R"("camerasButton": null)"),
         "ui/hub.json:7: \"camerasButton\" is missing"},
        {"UI/PredefinedWindows/LoadingWindow.json",
         edited("UI/PredefinedWindows/LoadingWindow.json", R"("key": "CoreLoading", )", ""),
         "UI/PredefinedWindows/LoadingWindow.json: the window has no \"key\""},
        {"sdk/privacy_popup.json",
         edited("sdk/privacy_popup.json", R"("size": \[940, 820\],)",
                R"("size": [940, 820], "position": [0, 2147483648],)"),
         "sdk/privacy_popup.json:19: \"position\" takes numbers from -100000 to 100000, not 2147483648"},
        {"props/cone.json", edited("props/cone.json", R"("at": \[0, 0.05, 0\])", R"("at": [0, 0.05, 1e308])"),
         "props/cone.json:4: \"at\" takes numbers from -100000 to 100000, not 1e+308"},
        {"props/cone.json", edited("props/cone.json", R"("at": \[0, 0.05, 0\])", R"("at": [0, 0.05, 1e9])"),
         "props/cone.json:4: \"at\" takes numbers from -100000 to 100000, not 1000000000"},
        {"props/cone.json", edited("props/cone.json", R"("name": "Cone", )", R"("name": "Cone", "scale": 1e20, )"),
         "props/cone.json:2: \"scale\" takes numbers from -1000 to 1000"},
        {"levels/kit/dummy.json",
         edited("levels/kit/dummy.json", R"("ragdollList": \["."\])", R"("ragdollList": [null])"),
         "levels/kit/dummy.json:7: item 0 of \"ragdollList\" is empty"},
        {"ui/widgets/balance.json", edited("ui/widgets/balance.json", R"("label": "Label")", R"("label": null)"),
         "ui/widgets/balance.json:6: \"label\" is missing"},
        {"sdk/privacy_popup.json", edited("sdk/privacy_popup.json", R"("reminder": "Reminder")", R"("reminder": null)"),
         "sdk/privacy_popup.json:7: \"reminder\" is missing"},
        {"ui/dialogs/slide_out.json",
         edited("ui/dialogs/slide_out.json", R"("property": "position.x")", R"("property": "#nonexistent")"),
         "ui/dialogs/slide_out.json:3: \"property\" cannot be \"#nonexistent\""},
        {"ui/effects/fade.json",
         edited("ui/effects/fade.json", R"("mainEffectCurve": "easeOut")", R"("mainEffectCurve": 0)"),
         "ui/effects/fade.json:2: \"mainEffectCurve\" must go from 0 at 0 to 1 at 1, not from 0 to 0"},
        // What the game does without, or can play around, is logged where it lies, once.
        {"sdk/remote_values.json", "null", "Remote values are left out: sdk/remote_values.json:1: expected a record",
         true},
        {"sdk/remote_values.json", "{}", "sdk/remote_values.json:1: there are no remote values", true},
        {"sdk/remote_values.json", Read("sdk/remote_values.json").substr(0, 150),
         "Remote values are left out: sdk/remote_values.json:", true},
        {"Core/config.json",
         std::regex_replace(config, std::regex(R"("CrossPromo": \{[^}]*\})"), R"("CrossPromo": "{}")"),
         "The config node CrossPromo is '{}' where an object was expected (Core/config.json, at CrossPromo)", true},
        {"ui/dialogs/bubble.json", edited("ui/dialogs/bubble.json", R"("x": -1400)", R"("x": 1e39)"),
         "ui/dialogs/bubble.json:24: the keys of \"position.x\" reach beyond what a float holds", true},
    };
    // The seven fields below, with three numbers each, add 21 cases to the listed ones.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Each number that sizes memory or work, far out of its range either way.
    struct Bounded {
        std::string file;
        // A regular expression for the field with its present value, which is why brackets are
        // escaped. It has to be kept in step with the content file.
        std::string written;
        std::string field;
        // Ends before the part that quotes the refused number, so one text serves all the numbers
        // tried.
        std::string refused;
    };
    const Bounded bounded[] = {
        {"levels/fresh_paint.json", R"("count": 8)", "count",
         "levels/fresh_paint.json:15: \"count\" takes numbers from 0 to 1000"},
        {"pickups/sparkle.json", R"("maxParticles": 14)", "maxParticles",
         "pickups/sparkle.json:8: \"maxParticles\" takes numbers from 0 to 10000"},
        {"ui/kit/damage_number.json", R"("poolSize": 16)", "poolSize",
         "ui/kit/damage_number.json:8: \"poolSize\" takes numbers from 0 to 1000"},
        {"sounds/car/roll_gravel.json", R"("count": 260)", "count",
         "sounds/car/roll_gravel.json:8: \"count\" takes numbers from 0 to 10000"},
        {"levels/fresh_paint.json", R"("speed": 55)", "speed",
         "levels/fresh_paint.json:12: \"speed\" takes numbers from 0 to 500"},
        {"settings/path_indicator.json", R"("arrowCount": 5)", "arrowCount",
         "settings/path_indicator.json:4: \"arrowCount\" takes numbers from 0 to 1000"},
        {"sdk/privacy_popup.json", R"("size": \[940, 820\])", "size",
         "sdk/privacy_popup.json:19: \"size\" takes numbers from -100000 to 100000"},
    };
    for (const Bounded& field : bounded) {
        // The first lies above every upper limit in the table, and -1 below every lower limit of
        // 0. The last still fits a double but not a float, whose largest value is about 3.4e38, so
        // it must be refused before it is narrowed.
        for (const char* number : {"1e9", "-1", "1e308"}) {
            // A size of -1 is no fault; it only has to let the player play.
            const bool isSize = field.field == "size";
            // The lower limit for a size is -100000, so -1 lies within it, while 1e9 and 1e308 are
            // refused as for the other fields.
            const bool isInRange = isSize && std::string_view(number) == "-1";
            // A size is a pair, so only its second number is varied: 1e9 gives "size": [940, 1e9],
            // while a plain field such as "count" gets "count": 1e9.
            const std::string value = isSize ? fmt::format("[940, {}]", number) : number;
            all.push_back({field.file, edited(field.file, field.written, '"' + field.field + "\": " + value),
                           isInRange ? "" : field.refused, isInRange});
        }
    }
    for (const Case& broken : all) {
        SCOPED_TRACE(broken.named);
        // Read before the damage is done, as this text is what restores the file at the end of the
        // round.
        const std::string original = Read(broken.file);
        copy.Write(broken.file, broken.text);
        // A folder for this round alone, so no level or setting saved under one fault can
        // influence the next.
        const TemporaryFolder newPlayer;
        const Outcome outcome = PlayCopy("settle; report", newPlayer.Path());
        if (broken.isPlayable) {
            EXPECT_TRUE(CanPlay(outcome)) << outcome.log;
        } else {
            // Asks for exactly 1, so a crash or a hang cut short with another status does not pass
            // as an orderly end.
            EXPECT_EQ(outcome.status, 1) << outcome.log;
        }
        // Checked for playable cases too: a fault the game can live with still has to be logged.
        EXPECT_THAT(outcome.log, HasSubstr(broken.named));
        // Reached even after a failed check, because the checks above are EXPECT and do not leave
        // the test. An ASSERT there would skip this line and all remaining cases.
        copy.Write(broken.file, original);
    }

    fs::remove(copy.Path() / "Core/config.json");
    const Outcome missing = PlayCopy("settle; report");
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.log, HasSubstr("There is no content file \"Core/config.json\"."));
    // The missing file is told in a plain sentence, with no line marked as an error beside it.
    EXPECT_THAT(missing.log, testing::Not(HasSubstr("error: ")));
}

// Each fault of the level catalogue is named where it was written, before a level is played, whichever level it is.
TEST_F(BrokenContentSlow, AFaultInTheCatalogueEndsTheStartNamingTheLineAndTheWord) {
    const std::string config = Read("Core/config.json");
    // Finds where a pattern first matches and gives that line's number as text. Edit also changes
    // the first match, so the expected line and the edited place agree, and a match over several
    // lines counts from its start. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const auto lineOf = [&](const std::string& pattern) {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(config, match, std::regex(pattern))) << pattern;
        return std::to_string(1 + std::count(config.begin(), config.begin() + match.position(), '\n'));
    };
    struct Case {
        std::string file;
        std::string pattern;
        /// Null deletes the file.
        std::optional<std::string> replacement;
        // Must occur in the log. It starts with file and line, so a right message at the wrong
        // place fails.
        std::string named;
    };
    const auto inConfig = [&](std::string pattern, std::string replacement, std::string problem) {
        const std::string line = lineOf(pattern);
        return Case{"Core/config.json", std::move(pattern), std::move(replacement),
                    "Core/config.json:" + line + ": " + std::move(problem)};
    };
    // The message is expected at the catalogue's line that refers to the level, not at the file
    // that is gone. The pattern has no part in it, as nothing is edited.
    const auto deleted = [&](const std::string& level) {
        return Case{"levels/" + level + ".json", "", std::nullopt,
                    "Core/config.json:" + lineOf("\"levels/" + level + "\"") + ": there is no template \"levels/" +
                        level + "\""};
    };
    // Some replacements point at templates that do exist, such as "cars/sedan", so being found is
    // not enough: the template has to be a level. Others have the right name with a value of the
    // wrong kind. The repeated id must name two places, the second use and the level that had it
    // first. The last two cases lie outside the configuration, where lineOf cannot look, so their
    // lines are written out.
    const Case cases[] = {
        inConfig(R"("amount": 100)", R"("amount": [80])", R"(expected a number for "amount", found a list)"),
        inConfig(R"("rewards": \[(\{[^\]]*\})\])", R"("rewards": $1)",
                 R"(expected a list for "rewards", found a record)"),
        inConfig(R"("amount": 150)", R"("amount": "eighty")", R"(expected a number for "amount", found "eighty")"),
        inConfig(R"("type": "Run")", R"("type": "Rnu")",
                 R"("type" is "Rnu", which is none of the "levelTypes": Run, AtoB, Tutorial, GetScore, Special)"),
        inConfig(R"("levelScenePath": "Canyon")", R"("levelScenePath": "Canyn")", R"(there is no scene "Canyn")"),
        deleted("market_day"),
        deleted("fresh_paint"),
        inConfig(R"("levels/fresh_paint")", R"("ui/windows/chapter")", R"("ui/windows/chapter" is no level)"),
        inConfig(R"("levels/timber")", R"("cars/sedan")", R"("cars/sedan" is no level)"),
        inConfig(R"("levels/gold_rush")", R"("roads/canyon")", R"("roads/canyon" is no level)"),
        inConfig(R"("levels/the_scrapline")", R"("game/manager")", R"("game/manager" is no level)"),
        inConfig(R"("id": "market_day")", R"("id": false)", R"(expected a text for "id", found false)"),
        inConfig(R"("id": "market_day")", R"("id": null)", R"("id" is missing)"),
        inConfig(R"("id": "market_day")", R"("id": 5)", R"(expected a text for "id", found 5)"),
        inConfig(R"("type": "AtoB")", R"("type": -1)", R"(expected a text for "type", found -1)"),
        inConfig(R"("levelScenePath": "Town")", R"("levelScenePath": null)", R"("levelScenePath" is missing)"),
        inConfig(R"("levelTemplatePath": "levels/timber")", R"("levelTemplatePath": true)",
                 R"(expected a text for "levelTemplatePath", found true)"),
        inConfig(R"("id": "timber")", R"("id": "market_day")",
                 R"(the id "market_day" is that of the level at Core/config.json:)" + lineOf(R"("id": "market_day")") +
                     " too"),
        inConfig(R"("title": "Market Day",)", R"("title": "Market Day")", R"(a comma is missing before "type")"),
        {"levels/fresh_paint.json", R"("road": "roads/countryside",)", R"("road": "roads/countryside")",
         R"(levels/fresh_paint.json:7: a comma is missing before "ambience")"},
        {"cars/coupe.json", R"("cars/kit/player",)", R"("cars/kit/player")",
         R"(cars/coupe.json:4: a comma is missing before "name")"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.named);
        // Kept in memory also for the cases that delete the file, which is written anew from this
        // text.
        const std::string original = Read(broken.file);
        if (broken.replacement) {
            // If the pattern does not match, Edit records a failure and returns here, and the run
            // then goes ahead on unbroken content.
            Edit(broken.file, broken.pattern, *broken.replacement);
        } else {
            fs::remove(copy.Path() / broken.file);
        }
        const TemporaryFolder newPlayer;
        const Outcome outcome = PlayCopy("settle; report", newPlayer.Path());
        // There is no playable outcome in this test: even a fault in a level the new player would
        // not start with has to end the program.
        EXPECT_EQ(outcome.status, 1) << outcome.log;
        EXPECT_THAT(outcome.log, HasSubstr(broken.named));
        copy.Write(broken.file, original);
    }

    // The catalogue as it is packaged starts without a word.
    const Outcome packaged = PlayCopy("settle; report");
    // Runs on the copy after every file has been put back, so it also shows that the failures
    // above came from the edits and not from the copy itself.
    EXPECT_TRUE(CanPlay(packaged)) << packaged.log;
    EXPECT_THAT(packaged.log, testing::Not(HasSubstr("error: ")));
}

}  // namespace
