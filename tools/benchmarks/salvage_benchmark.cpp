#include <cstdio>
#include <random>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "app/support/play.h"
#include "benchmarks/registration.h"
#include "engine/platform/database.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/runtime/log.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, engine::StoredValue, std::less<>>;

constexpr int DamageCount = 100;
constexpr int ShortDamageCount = 5;
constexpr std::size_t PageSize = 4096;

/// A save of three levels and an upgrade, as a crash leaves it: the newest saves still in the log.
const TemporaryFolder& Save() {
    static const TemporaryFolder folder;
    static const bool isPlayed = [] {
        const Launch play{"playtest",
                          {"--data-dir", folder.Path()},
                          "settle\ntap Play\ndrive careful\nclaim\nsettle\ntap UpgradeFuel\ntap Play\ndrive careful\n"
                          "claim\nsettle\ntap Play\ndrive careful\nclaim\nsettle\ncrash\n"};
        return play.Run().status == 0;
    }();
    if (!isPlayed) throw std::runtime_error("The save could not be played");
    return folder;
}

/// Damages one of the two files as flash storage and power cuts do.
void Damage(std::mt19937& random, std::string& file, std::string& log) {
    std::string& target = log.empty() || random() % 2 == 0 ? file : log;
    const auto at = [&](std::size_t size) { return size == 0 ? 0 : random() % size; };
    switch (random() % 4) {
        case 0:
            for (std::uint32_t count = 1 + random() % 8; count-- > 0;) target[at(target.size())] ^= 1 << random() % 8;
            break;
        case 1: {
            const std::size_t page = at(target.size() / PageSize) * PageSize;
            std::fill_n(target.begin() + static_cast<std::ptrdiff_t>(page), std::min(PageSize, target.size() - page),
                        '\0');
            break;
        }
        case 2: target.resize(at(target.size())); break;
        default: {
            // A frame of the log, in its header or its page.
            if (log.size() < 32 + 24 + PageSize) return Damage(random, file, log);
            const std::size_t frame = at((log.size() - 32) / (24 + PageSize));
            log[32 + frame * (24 + PageSize) + at(24 + PageSize)] ^= 1 << random() % 8;
        }
    }
}

Entries ReadEntries(const fs::path& file) {
    Entries entries;
    const engine::Folder folder(file.parent_path());
    const engine::Database database(folder, file);
    engine::Statement rows(database, "SELECT key, value FROM entries");
    while (rows.NextRow()) entries.emplace(rows.TextAt(0), rows.ValueAt(1));
    return entries;
}

Entries KeptByTheGame(const fs::path& folder) {
    engine::KeyValueStore::Open(folder / "saves.db");
    Entries entries;
    for (const std::string& key : engine::KeyValueStore::Keys()) {
        switch (engine::KeyValueStore::KindOf(key)) {
            case engine::StoredKind::Int: entries.emplace(key, engine::KeyValueStore::GetInt(key)); break;
            case engine::StoredKind::Float: entries.emplace(key, engine::KeyValueStore::GetFloat(key)); break;
            default: entries.emplace(key, engine::KeyValueStore::GetString(key));
        }
    }
    engine::KeyValueStore::Close();
    return entries;
}

/// What the `sqlite3` tool's own recovery makes of the same files, or its plain dump, which skips what it cannot read.
Entries KeptByTheTool(const fs::path& folder, const char* command) {
    const fs::path kept = folder / "kept.db";
    const std::string line = fmt::format("sqlite3 '{}' '{}' 2>/dev/null | sqlite3 '{}' >/dev/null 2>&1",
                                         (folder / "saves.db").string(), command, kept.string());
    if (std::system(line.c_str()) != 0 || !fs::exists(kept)) return {};
    try {
        return ReadEntries(kept);
    } catch (const engine::DatabaseError&) {
        return {};
    }
}

struct Kept {
    int level = 0;
    int gold = 0;
    int upgrades = 0;

    void Count(const Entries& sound, const Entries& entries) {
        const auto same = [&](const std::string& key) {
            const auto found = entries.find(key);
            return found != entries.end() && found->second == sound.at(key);
        };
        level += same("user lastPlayedLevelIndex") ? 1 : 0;
        gold += same("dict_formatter_meta_0") && same("chunk_0_0") ? 1 : 0;
        bool hasUpgrades = true;
        for (const auto& [key, value] : sound) hasUpgrades = hasUpgrades && (!key.ends_with("currentLvl") || same(key));
        upgrades += hasUpgrades ? 1 : 0;
    }
};

void Write(const fs::path& folder, const std::string& file, const std::string& log) {
    fs::create_directories(folder);
    if (engine::WriteFileAtomically(folder / "saves.db", file)) throw std::runtime_error("No room for the damage");
    if (!log.empty() && engine::WriteFileAtomically(folder / "saves.db-wal", log)) {
        throw std::runtime_error("No room for the damage");
    }
}

/// Keeps the game's errors off the terminal while it reads the damaged saves: it tells of each damage, as it should,
/// and here every save is damaged on purpose. An exception still shows, since none is expected.
class ExpectedErrors {
public:
    ExpectedErrors() {
        engine::Log::SetSink([](engine::Log::Severity severity, std::string_view line) {
            if (severity == engine::Log::Severity::Exception) fmt::print(stderr, "exception: {}\n", line);
        });
    }
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;
    ~ExpectedErrors() { engine::Log::SetSink(nullptr); }
};

/// In how many of a hundred random damages of a save (five in a short run) the level, the gold and the upgrades are
/// kept, by the game and by the `sqlite3` tool.
void SalvageDamagedSaves(benchmark::State& state) {
    const fs::path save = Save().Path();
    const std::string file = engine::ReadFile(save / "saves.db").value();
    const std::string log = engine::ReadFile(save / "saves.db-wal").value_or("");
    const Entries sound = [&] {
        const TemporaryFolder copy;
        Write(copy.Path(), file, log);
        return KeptByTheGame(copy.Path());
    }();
    Kept game;
    Kept recovery;
    Kept dump;
    const ExpectedErrors quiet;
    for (auto _ : state) {
        for (int seed = 0, count = IsShortRun() ? ShortDamageCount : DamageCount; seed < count; ++seed) {
            std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
            std::string damagedFile = file;
            std::string damagedLog = log;
            Damage(random, damagedFile, damagedLog);
            const TemporaryFolder folder;
            Write(folder.Path() / "game", damagedFile, damagedLog);
            Write(folder.Path() / "recovery", damagedFile, damagedLog);
            Write(folder.Path() / "dump", damagedFile, damagedLog);
            game.Count(sound, KeptByTheGame(folder.Path() / "game"));
            recovery.Count(sound, KeptByTheTool(folder.Path() / "recovery", ".recover"));
            dump.Count(sound, KeptByTheTool(folder.Path() / "dump", ".dump"));
        }
    }
    for (const auto& [name, kept] :
         {std::pair("game", game), std::pair("recover", recovery), std::pair("dump", dump)}) {
        state.counters[fmt::format("{} level", name)] = kept.level;
        state.counters[fmt::format("{} gold", name)] = kept.gold;
        state.counters[fmt::format("{} upgrades", name)] = kept.upgrades;
    }
}
GUARDED_BENCHMARK(SalvageDamagedSaves)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
