/*
 * Decides which outputs get a message and keeps the list of their configurations. Writing takes a
 * snapshot of the list, tests each entry by severity and then by the caller's categories, and
 * builds the text for those that accept. Changing the configuration copies the list, edits the
 * copy and publishes it, so only the exchange of the pointer needs the lock. The built-in output
 * stays in the list until a configuration replaces it, and returns when the last such
 * configuration goes.
 */
#include "core/logging/logger.h"

#include <algorithm>

#include "core/host/thread_utility.h"
#include "core/utility/reflection_utility.h"
#include "core/utility/type_names.h"
#include "engine/runtime/log.h"

namespace Halvenir::FilteredLogger {

namespace {

using Config::CategoryConfig;

/// The scopes and the name in a signature, without its result type, template arguments and parameters.
std::vector<std::string> QualifiedNameIn(std::string_view signature) {
    // Starts with one empty part, so back() and the caller's front() are valid even for an empty
    // signature.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (const char c : signature) {
        // Text inside angle brackets or braces is skipped, including its spaces and colons.
        // "A::{anonymous}::F()" therefore gives A and F.
        if (c == '<' || c == '{') ++depth;
        if (depth > 0) {
            if (c == '>' || c == '}') --depth;
        } else if (c == '(') {
            break;
        } else if (c == ' ') {
            // A space outside brackets means that what was read so far was a result type or a
            // specifier, so collecting starts again.
            parts.assign(1, {});
        } else if (c != ':') {
            parts.back() += c;
        } else if (!parts.back().empty()) {
            // Only the first colon of "::" opens a new part; at the second, the last part is still
            // empty.
            parts.emplace_back();
        }
    }
    return parts;
}

std::shared_ptr<Output::ILoggerOutput> CreateOutput(const engine::TypeInfo* type) {
    // A null type, one that cannot be created and one that is no output all fall through to the
    // engine's log, so a wrong setting does not silence the logger.
    if (type && type->factory && type->IsA(engine::TypeOf<Output::ILoggerOutput>()))
        return type->Create().As<Output::ILoggerOutput>();
    return std::make_shared<Output::EngineOutput>();
}

}  // namespace

std::vector<std::string> CategoriesOf(std::string_view signature) {
    std::vector<std::string> categories = QualifiedNameIn(signature);
    // With one or two parts only the first counts: "void C::M()" is in C, and "void F()" is in F.
    if (categories.size() <= 2) return {categories.front()};
    for (std::size_t i = 1; i < categories.size(); ++i) categories[i] = categories[i - 1] + "." + categories[i];
    return categories;
}

Logger::Logger() {
    // The built-in output comes first so that warnings given while loading have somewhere to go.
    // Those warnings use this object directly, since Log cannot reach it before the constructor
    // ends.
    AddConfig(builtInConfig);
    LoadConfigs();
}

void Logger::LoadConfigs() {
    for (const engine::TypeInfo* type :
         Utility::ReflectionUtility::GetInheritingTypes(engine::TypeOf<ILoggerOutputConfigLoader>())) {
        // Logging has to work even when the configuration is broken.
        engine::Contain(type->name, [&] {
            const auto loader = loaders.emplace_back(type->Create().As<ILoggerOutputConfigLoader>());
            loader->LoggerOutputConfigChangedFrom.Add(this, &Logger::OnConfigChanged);
            // A loader without a configuration is kept for its later change events, but has no say
            // yet in whether categories are generated.
            if (OutputConfig config = loader->Load()) {
                AddConfig(std::move(config));
                if (loader->AutogenerateCategories()) autogenerateCategories = true;
            }
        });
    }
    if (loaders.empty()) autogenerateCategories = true;
}

void Logger::OnConfigChanged(const OutputConfig& newConfig, const OutputConfig& oldConfig) {
    // Both arguments may be the same object, changed in place. Removing it first lets AddConfig
    // copy its values afresh; in the other order it would be turned away as already loaded and
    // then removed.
    if (oldConfig) RemoveConfig(*oldConfig);
    if (newConfig) AddConfig(newConfig);
    // Asks all loaders again, which overrides a value given to SetAutogenerateCategories.
    autogenerateCategories = std::ranges::any_of(loaders, &ILoggerOutputConfigLoader::AutogenerateCategories);
}

void Logger::AddConfig(OutputConfig config) {
    if (std::ranges::count(*entries, config, &OutputConfiguration::config) != 0) {
        return Warn("You are trying to load already loaded config.");
    }
    Entries next = *entries;
    next.push_back(ProcessConfig(std::move(config)));
    if (next.back().disablesBuiltIn)
        std::erase_if(next, [this](const auto& entry) { return entry.config == builtInConfig; });
    SetEntries(std::move(next));
}

void Logger::RemoveConfig(const Config::ILoggerOutputConfig& config) {
    Entries next = *entries;
    std::erase_if(next, [&](const auto& entry) { return entry.config.get() == &config; });
    // Without this the list could end up with no output at all after the last replacing
    // configuration is removed.
    if (std::ranges::none_of(
            next, [this](const auto& entry) { return entry.disablesBuiltIn || entry.config == builtInConfig; })) {
        next.push_back(ProcessConfig(builtInConfig));
    }
    SetEntries(std::move(next));
}

Logger::OutputConfiguration Logger::ProcessConfig(OutputConfig config) const {
    const engine::TypeInfo* outputType = config->OutputProviderType();
    // Configurations with the same output type share one output object. The search covers the
    // published list, so an entry that is just being removed can still pass its output on.
    const auto twin = std::ranges::find(*entries, outputType, &OutputConfiguration::outputType);
    return {
        .config = config,
        .outputType = outputType,
        .output = twin != entries->end() ? twin->output : CreateOutput(outputType),
        .typeFilter = config->TypeFilter(),
        .disablesBuiltIn = config->DisableBuiltInOutput(),
        .sortedCategories = SortCategories(*config),
    };
}

std::vector<CategoryConfig> Logger::SortCategories(const Config::ILoggerOutputConfig& config) const {
    std::vector<CategoryConfig> all = config.Categories();
    // More dots means more specific, and Accepts takes the first match, so "A.B" must stand before
    // "A". The sort is stable so that among duplicates the one listed first is kept.
    std::ranges::stable_sort(all, std::greater(),
                             [](const CategoryConfig& filter) { return std::ranges::count(filter.category, '.'); });

    std::vector<CategoryConfig> distinct;
    std::string duplicates;
    for (const CategoryConfig& filter : all) {
        if (std::ranges::count(distinct, filter.category, &CategoryConfig::category) != 0) continue;
        distinct.push_back(filter);
        // Later copies were skipped above, so each duplicate name is listed once.
        if (std::ranges::count(all, filter.category, &CategoryConfig::category) > 1)
            duplicates += filter.category + "\n";
    }
    if (!duplicates.empty()) {
        Warn(fmt::format(
            "Output config '{0}' contains duplicate categories:\n{1}First found category will be used and duplicates "
            "will be removed. Remove duplicates from config to get rid of this warning.",
            Utility::TypeNameOf(typeid(config)), duplicates));
    }
    return distinct;
}

void Logger::Warn(const std::string& message) const {
    Write([&] { return message; }, Severity::Warning, {}, Log::Caller::current());
}

bool Logger::CanDisplayLog(const Config::ILoggerOutputConfig* config, Severity severity, std::uint32_t priority,
                           Log::Caller caller) const {
    const auto current = CurrentEntries();
    const auto entry = std::ranges::find_if(*current, [&](const OutputConfiguration& candidate) {
        return config ? candidate.config.get() == config : candidate.disablesBuiltIn;
    });
    Categories categories;
    // A configuration that is not in the list gives true. So does a null one when nothing replaces
    // the built-in output.
    return entry == current->end() || Accepts(*entry, severity, priority, caller, categories);
}

void Logger::Write(const Log::Builder& builder, Severity severity, LogOptions options, Log::Caller caller) const {
    const auto current = CurrentEntries();
    // Shared by all entries, so the signature is parsed at most once per message, and not at all
    // if no entry needs it.
    Categories categories;
    for (const OutputConfiguration& entry : *current) {
        // The builder runs once for each accepting output, so it may be called several times for
        // one message. No lock is held here, so an output may itself log.
        if (Accepts(entry, severity, options.priority, caller, categories))
            entry.output->Log(builder(), severity, options);
    }
}

bool Logger::Accepts(const OutputConfiguration& entry, Severity severity, std::uint32_t priority, Log::Caller caller,
                     Categories& categories) const {
    // The main thread reads the live filter and sees a change at once; other threads use the copy
    // made when the entry was added.
    if (!Admits(Utility::ThreadUtility::IsMainThread() ? entry.config->TypeFilter() : entry.typeFilter, severity))
        return false;
    if (entry.sortedCategories.empty() || !autogenerateCategories) return true;

    if (!categories) categories = CategoriesOf(caller.function_name());
    // The outer search runs over the filters, so the most specific one decides alone. For a caller
    // in A.B.C with priority 1, a filter "A.B" with minimum 2 refuses the message even if "A"
    // would admit it. A caller that no filter names is accepted.
    const auto filter = std::ranges::find_first_of(entry.sortedCategories, *categories, {}, &CategoryConfig::category);
    return filter == entry.sortedCategories.end() ||
           (Admits(filter->logTypeFilter, severity) && priority >= filter->minimumPriority);
}

std::shared_ptr<const Logger::Entries> Logger::CurrentEntries() const {
    const std::lock_guard lock(mutex);
    return entries;
}

void Logger::SetEntries(Entries newEntries) {
    auto shared = std::make_shared<const Entries>(std::move(newEntries));
    const std::lock_guard lock(mutex);
    // After the swap the old list is in shared, which was declared before the lock and so is
    // released after it. Destructors of outputs and configurations thus do not run under the
    // mutex.
    entries.swap(shared);
}

}  // namespace Halvenir::FilteredLogger
