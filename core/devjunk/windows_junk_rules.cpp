// The developer-files tables for Windows, where caches live under AppData as well as in dot
// folders of the profile.

#include <array>

#include "core/devjunk/environment_rules.hpp"
#include "core/devjunk/junk_rules.hpp"

namespace quillbay {
namespace {

// Supplies the constant tables that tell the developer-files scan what to look for in a Windows
// profile. The scan looks up the fixed locations straight from the home folder, while its walk
// tries the project rules on each folder it lists and uses the exclusions to decide where not to
// descend. Paths here are relative and use "/", since the scan splits them there and joins the
// pieces with the system's separator. Row order matters: when two found folders lie one inside the
// other, the earlier row is kept. An empty path would resolve to the home folder itself, so the
// array size must match the rows.
constexpr std::array<CacheLocation, 34> kLocations{{
    {"AppData/Roaming/npm-cache", "npm cache",
     "npm's download cache. Refilled on the next install.", true},
    {"AppData/Local/npm-cache", "npm cache", "npm's download cache. Refilled on the next install.",
     true},
    {"AppData/Local/Yarn/Cache", "Yarn cache",
     "Yarn's package cache. Refilled on the next install.", true},
    {".yarn/berry/cache", "Yarn cache", "Yarn's package cache. Refilled on the next install.",
     true},
    {"AppData/Local/pnpm/store", "pnpm store",
     "pnpm's content store. Projects link into it, so prune rather than delete.", true},
    {"AppData/Local/bun/install/cache", "Bun cache",
     "Bun's package cache. Refilled on the next install.", true},
    {"AppData/Local/deno", "Deno cache", "Deno's module cache. Refetched on the next run.", true},
    {"AppData/Roaming/nvm", "Node versions",
     "Every Node version nvm has installed, plus their global packages.", true},
    {".cargo/registry", "Cargo registry", "Downloaded crate sources. Refetched by cargo build.",
     true},
    {".rustup/toolchains", "Rust toolchains",
     "A full compiler per toolchain. Remove ones nothing pins.", true},
    {".gradle/caches", "Gradle cache", "Gradle's dependency cache. Refetched on the next build.",
     true},
    {".gradle/wrapper/dists", "Gradle distributions",
     "A full Gradle per version any project pinned. Redownloaded on demand.", true},
    {".m2/repository", "Maven repository",
     "Downloaded Java dependencies. Refetched on the next build.", true},
    {"go/pkg/mod", "Go module cache",
     "Downloaded Go modules. Refetched by go build. Stored read only, so use go clean -modcache.",
     true},
    {"AppData/Local/go-build", "Go build cache", "Go's compile cache. Rebuilt on the next build.",
     false},
    {"AppData/Local/pip/Cache", "pip cache", "pip's download cache. Refilled on the next install.",
     true},
    {"AppData/Roaming/Python", "Python user packages", "Packages installed with pip --user.", true},
    {".nuget/packages", "NuGet packages",
     "Downloaded .NET packages. Refetched on the next restore.", true},
    {"AppData/Local/NuGet/v3-cache", "NuGet HTTP cache",
     "NuGet's download cache. Refilled on the next restore.", true},
    {"AppData/Local/Temp/NuGetScratch", "NuGet scratch",
     "Left over from interrupted restores. Safe to clear.", false},
    {".vscode/extensions", "VS Code extensions",
     "Installed extensions, including old versions of updated ones.", true},
    {"AppData/Roaming/Code/Cache", "VS Code cache", "Editor cache. Rebuilt on the next launch.",
     false},
    {"AppData/Roaming/Code/CachedData", "VS Code cached data",
     "Compiled script cache, one set per version. Rebuilt on launch.", false},
    {"AppData/Roaming/Code/User/workspaceStorage", "VS Code workspace state",
     "State for every folder ever opened, including deleted ones.", false},
    {"AppData/Local/JetBrains", "JetBrains caches",
     "Indexes per IDE per version, including versions no longer installed.", false},
    {"AppData/Local/Temp", "Temporary files",
     "The user temp folder. Cleared on restart, but applications leave things behind.", false},
    {"AppData/Local/Docker/wsl", "Docker disk",
     "Docker Desktop's WSL disk. Prune inside Docker, then reclaim the disk.", false},
    {".docker", "Docker config cache", "Docker CLI state and build cache.", false},
    {"AppData/Local/ms-playwright", "Playwright browsers",
     "Downloaded browser builds. Refetched by playwright install.", true},
    {"AppData/Local/Cypress/Cache", "Cypress binaries",
     "A full Cypress build per version. Prune with cypress cache prune.", true},
    {".cache/puppeteer", "Puppeteer browsers", "Downloaded Chromium builds. Refetched on install.",
     true},
    {"AppData/Local/Android/Sdk/system-images", "Android system images",
     "A full Android per API level. Remove with sdkmanager.", true},
    {".android/avd", "Android emulators", "Virtual device images, including their data partitions.",
     false},
    {"AppData/Local/Unity/cache", "Unity cache",
     "Unity's shared asset and package cache. Rebuilt on demand.", true},
}};

// Each row gives the folder name, label, note, the marker that must stand beside the folder, and
// the refetch flag. The first matching row wins. For example, a folder named "target" is claimed
// when Cargo.toml is in the same parent folder; without it this row does not apply and the walk
// may go on into the folder. Where the marker is std::nullopt, as for "__pycache__", the name
// alone is enough, so such a row needs a name that ordinary folders are unlikely to have. A
// claimed folder is measured whole and not entered, so nothing inside it is matched separately.
constexpr std::array<ProjectRule, 14> kProjectRules{{
    {"node_modules", "node_modules", "Installed npm packages. Restored by npm/yarn/pnpm install.",
     "package.json", true},
    {"target", "Rust build output", "Cargo build artifacts. Rebuilt by cargo build.", "Cargo.toml",
     false},
    {".next", "Next.js build cache", "Next.js output. Rebuilt by next build.", "package.json",
     false},
    {".nuxt", "Nuxt build cache", "Nuxt output. Rebuilt by nuxt build.", "package.json", false},
    {"Pods", "CocoaPods", "Installed pods. Restored by pod install.", "Podfile", true},
    {"__pycache__", "Python bytecode", "Compiled Python. Regenerated on the next run.",
     std::nullopt, false},
    {".venv", "Python virtualenv", "Virtual environment. Restored by pip install.", std::nullopt,
     true},
    {"venv", "Python virtualenv", "Virtual environment. Restored by pip install.", "pyvenv.cfg",
     true},
    {"DerivedData", "Xcode DerivedData", "Xcode intermediates. Rebuilt on the next build.",
     std::nullopt, false},
    {"obj", ".NET intermediates", "Intermediate build output. Rebuilt by dotnet build.",
     "Directory.Build.props", false},
    {".vs", "Visual Studio cache",
     "Visual Studio's per solution cache. Rebuilt when you reopen it.", std::nullopt, false},
    {"packages", "NuGet packages", "Restored .NET packages. Refetched by dotnet restore.",
     "packages.config", true},
    // Known by what they hold, after every rule that knows a folder by its name.
    kPythonEnvironmentRule,
    kCondaEnvironmentRule,
}};

// Names are tested alone, without their path, so a folder called "Music" is skipped at whatever
// level the walk meets it, not just in the profile. The test comes after the project rules, so a
// folder that a rule claims is reported even if its name is listed here. Skipping "AppData",
// ".cargo" or ".gradle" does not hide the fixed locations below them, because those are looked up
// by path and not through the walk.
constexpr std::array<std::string_view, 15> kWalkExclusions{
    ".m2",      ".git",     ".nvm",         ".npm",           "Music",
    ".cargo",   "Videos",   ".rustup",      ".gradle",        "AppData",
    "Pictures", "OneDrive", "$Recycle.Bin", "Local Settings", "Application Data"};

// The order of the initialisers is locations, project rules, exclusions. The arrays are declared
// above at namespace scope, so they last as long as the program.
constexpr JunkRuleTables kTables{kLocations, kProjectRules, kWalkExclusions};

}  // namespace

// Hands out the one constant table by reference, so a call builds nothing and the reference stays
// valid until the program ends. That lifetime matters because the walk's matches carry pointers to
// rules, which the scan still reads after the walk has returned. Nothing changes the tables, so
// parallel workers can read them without a lock.
const JunkRuleTables& windows_junk_rules() {
    return kTables;
}

}  // namespace quillbay
