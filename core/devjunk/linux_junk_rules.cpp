// The developer-files tables for Linux: the same tools as on Windows at their XDG and dot-folder
// homes, with the same labels, notes and refetch flags, plus caches common on Linux and build
// output of further ecosystems (Java, Swift, Haskell, PHP, game engines, notebooks, CMake).

#include <array>

#include "core/devjunk/environment_rules.hpp"
#include "core/devjunk/junk_rules.hpp"

namespace quillbay {
namespace {

// The notes used by the location table are views of string literals, which live as long as the
// program, so the table can hold them without owning any text.
constexpr std::string_view kNpmNote = "npm's download cache. Refilled on the next install.";
// Shared by the two Yarn rows, which also share their label and refetch flag. group_junk_items
// makes one group per kind and takes the note and the flag from the first item it meets, so if the
// rows differed, what the group shows would depend on which folder came first.
constexpr std::string_view kYarnNote = "Yarn's package cache. Refilled on the next install.";
// Shared by the `http-cache` and `v3-cache` rows for the same reason: both carry the label "NuGet
// HTTP cache", so their folders land in one group whose total is the sum of both. A change of
// wording here reaches both rows at once.
constexpr std::string_view kNuGetHttpNote = "NuGet's download cache. Refilled on the next restore.";

// Each row gives a path relative to the home folder, a label, a note and the refetch flag. The
// flag tells a download from local work: `go/pkg/mod` is true because its modules must be fetched
// again, `.cache/go-build` is false because it is compiled anew. No row lies inside another; keep
// it so, since one_item_per_tree would drop the later of two nested folders. Change the count 39
// along with the rows: one row too many does not compile, but one too few leaves a last row with
// an empty path, which names no folder below home.
constexpr std::array<CacheLocation, 39> kLocations{{
    {".npm/_cacache", "npm cache", kNpmNote, true},
    {".cache/yarn", "Yarn cache", kYarnNote, true},
    {".yarn/berry/cache", "Yarn cache", kYarnNote, true},
    {".local/share/pnpm/store", "pnpm store",
     "pnpm's content store. Projects link into it, so prune rather than delete.", true},
    {".bun/install/cache", "Bun cache", "Bun's package cache. Refilled on the next install.", true},
    {".cache/deno", "Deno cache", "Deno's module cache. Refetched on the next run.", true},
    {".nvm/versions", "Node versions",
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
    {".cache/go-build", "Go build cache", "Go's compile cache. Rebuilt on the next build.", false},
    {".cache/pip", "pip cache", "pip's download cache. Refilled on the next install.", true},
    {".nuget/packages", "NuGet packages",
     "Downloaded .NET packages. Refetched on the next restore.", true},
    {".local/share/NuGet/http-cache", "NuGet HTTP cache", kNuGetHttpNote, true},
    {".local/share/NuGet/v3-cache", "NuGet HTTP cache", kNuGetHttpNote, true},
    {".vscode/extensions", "VS Code extensions",
     "Installed extensions, including old versions of updated ones.", true},
    {".config/Code/Cache", "VS Code cache", "Editor cache. Rebuilt on the next launch.", false},
    {".config/Code/CachedData", "VS Code cached data",
     "Compiled script cache, one set per version. Rebuilt on launch.", false},
    {".config/Code/User/workspaceStorage", "VS Code workspace state",
     "State for every folder ever opened, including deleted ones.", false},
    {".cache/JetBrains", "JetBrains caches",
     "Indexes per IDE per version, including versions no longer installed.", false},
    {".local/share/docker", "Docker disk",
     "Rootless Docker's images and volumes. Prune inside Docker first.", false},
    {".docker", "Docker config cache", "Docker CLI state and build cache.", false},
    {".cache/ms-playwright", "Playwright browsers",
     "Downloaded browser builds. Refetched by playwright install.", true},
    {".cache/Cypress", "Cypress binaries",
     "A full Cypress build per version. Prune with cypress cache prune.", true},
    {".cache/puppeteer", "Puppeteer browsers", "Downloaded Chromium builds. Refetched on install.",
     true},
    {"Android/Sdk/system-images", "Android system images",
     "A full Android per API level. Remove with sdkmanager.", true},
    {".android/avd", "Android emulators", "Virtual device images, including their data partitions.",
     false},
    {".cache/unity3d", "Unity cache", "Unity's shared asset and package cache. Rebuilt on demand.",
     true},
    {".cache/ccache", "ccache", "Compiler cache. Rebuilt as you compile.", false},
    {".cache/bazel", "Bazel cache",
     "Bazel's output and repository cache. Rebuilt on the next build.", true},
    {".cache/uv", "uv cache", "uv's download and build cache. Refilled on the next install.", true},
    {".cache/pypoetry", "Poetry cache", "Poetry's package cache. Refilled on the next install.",
     true},
    {".cache/composer", "Composer cache",
     "Composer's download cache. Refilled on the next install.", true},
    {".cache/node-gyp", "node-gyp headers",
     "Node headers for native builds. Refetched on the next native build.", true},
    {".cache/electron", "Electron downloads", "Downloaded Electron builds. Refetched on install.",
     true},
    {".cache/huggingface", "Hugging Face cache",
     "Downloaded models and datasets. Refetched when next used.", true},
}};

// Used by the `Library`, `Temp` and Unity `obj` rows. They share one label, so their folders form
// a single group that shows a single note; the text therefore has to describe all three kinds of
// content together and not just the folder a row names.
constexpr std::string_view kUnityNote =
    "Unity's imported assets, scratch files and script builds for one project. Rebuilt when the "
    "project is next opened.";
// Any one of the four names is enough: a `build` folder beside nothing but `settings.gradle.kts`
// is claimed, while one with none of them beside it is not. Both the `build` and the `.gradle`
// rows use this marker. Four names fill Marker::most_names, so a fifth would fail the
// static_assert in file_marker until that limit is raised.
constexpr Marker kGradleFiles =
    file_marker("build.gradle", "build.gradle.kts", "settings.gradle", "settings.gradle.kts");
// `Library`, `Temp` and `obj` are names that many unrelated folders bear, so their rows count only
// with a real folder `ProjectSettings` beside them. `obj` has an earlier row too, marked by
// `Directory.Build.props`. With both markers present the earlier row wins and the folder is
// labelled ".NET intermediates"; with `ProjectSettings` alone that row fails and the Unity row
// claims it. Moving either row past the other would change the label in the first case.
constexpr Marker kUnityProject = folder_marker("ProjectSettings");

// Every marker here must be a regular file or a real folder: a link, a pipe or an entry the
// program may not read stands for nothing. What stops a rule stops it whatever kind of entry it
// is. Rules sharing a name are tried in order.
constexpr std::array<ProjectRule, 40> kProjectRules{{
    {"node_modules", "node_modules", "Installed npm packages. Restored by npm/yarn/pnpm install.",
     file_marker("package.json"), true},
    {"target", "Rust build output", "Cargo build artifacts. Rebuilt by cargo build.",
     file_marker("Cargo.toml"), false},
    {".next", "Next.js build cache", "Next.js output. Rebuilt by next build.",
     file_marker("package.json"), false},
    {".nuxt", "Nuxt build cache", "Nuxt output. Rebuilt by nuxt build.",
     file_marker("package.json"), false},
    {"Pods", "CocoaPods", "Installed pods. Restored by pod install.", file_marker("Podfile"), true},
    {"__pycache__", "Python bytecode", "Compiled Python. Regenerated on the next run.",
     std::nullopt, false},
    {".venv", "Python virtualenv", "Virtual environment. Restored by pip install.", std::nullopt,
     true},
    {"venv", "Python virtualenv", "Virtual environment. Restored by pip install.",
     file_marker("pyvenv.cfg"), true},
    {"DerivedData", "Xcode DerivedData", "Xcode intermediates. Rebuilt on the next build.",
     std::nullopt, false},
    {"obj", ".NET intermediates", "Intermediate build output. Rebuilt by dotnet build.",
     file_marker("Directory.Build.props"), false},
    {".vs", "Visual Studio cache",
     "Visual Studio's per solution cache. Rebuilt when you reopen it.", std::nullopt, false},
    {"packages", "NuGet packages", "Restored .NET packages. Refetched by dotnet restore.",
     file_marker("packages.config"), true},
    {".pytest_cache", "pytest cache", "pytest's record of the last run. Rebuilt on the next run.",
     std::nullopt, false},
    {".mypy_cache", "mypy cache", "mypy's type check cache. Rebuilt on the next check.",
     std::nullopt, false},
    {".ruff_cache", "Ruff cache", "Ruff's lint cache. Rebuilt on the next run.", std::nullopt,
     false},
    {".tox", "tox environments", "Virtual environments tox made. Restored by the next tox run.",
     file_marker("tox.ini"), true},
    {".angular", "Angular build cache", "Angular CLI's build cache. Rebuilt by ng build.",
     file_marker("angular.json"), false},
    {".svelte-kit", "SvelteKit build output",
     "SvelteKit's generated files. Rebuilt on the next build.", file_marker("package.json"), false},
    {".parcel-cache", "Parcel cache", "Parcel's build cache. Rebuilt on the next build.",
     file_marker("package.json"), false},
    {".turbo", "Turborepo cache", "Turborepo's task cache. Rebuilt on the next run.",
     file_marker("package.json"), false},
    {".zig-cache", "Zig build cache", "Zig's compile cache. Rebuilt by zig build.",
     file_marker("build.zig"), false},
    {"zig-out", "Zig build output", "Zig's installed build output. Rebuilt by zig build.",
     file_marker("build.zig"), false},
    {"_build", "Elixir build output", "Mix's compiled output. Rebuilt by mix compile.",
     file_marker("mix.exs"), false},
    {".dart_tool", "Dart tool cache",
     "Dart and Flutter tool state and package links. Restored by dart pub get.",
     file_marker("pubspec.yaml"), true},
    {".terraform", "Terraform providers",
     "Downloaded providers and modules. Refetched by terraform init.",
     file_marker(".terraform.lock.hcl"), true},
    {"target", "Maven build output",
     "Maven's compiled classes and packages. Rebuilt by mvn package.", file_marker("pom.xml"),
     false},
    {"build", "Gradle build output",
     "Gradle's compiled classes and packages. Rebuilt by gradle build.", kGradleFiles, false},
    {".gradle", "Gradle project cache",
     "Gradle's per project task history and file hashes. Rebuilt on the next build.", kGradleFiles,
     false},
    {".build", "Swift build output",
     "SwiftPM's build products and dependency checkouts. Refetched and rebuilt by swift build.",
     file_marker("Package.swift"), true},
    {".stack-work", "Haskell Stack build output",
     "Stack's build output for the project. Rebuilt by stack build.", file_marker("stack.yaml"),
     false},
    {"dist-newstyle", "Cabal build output", "Cabal's build output. Rebuilt by cabal build.",
     file_marker("cabal.project", "*.cabal"), false},
    // Go keeps vendored sources in a folder of the same name on purpose: never take those, even
    // beside a composer.json.
    {"vendor", "PHP Composer packages",
     "Installed Composer packages. Refetched by composer install.", file_marker("composer.json"),
     true, "go.mod"},
    {"Library", "Unity project caches", kUnityNote, kUnityProject, false},
    {"Temp", "Unity project caches", kUnityNote, kUnityProject, false},
    {"obj", "Unity project caches", kUnityNote, kUnityProject, false},
    {".godot", "Godot import cache",
     "Godot's imported assets and editor state. Rebuilt when the project is next opened.",
     file_marker("project.godot"), false},
    {".ipynb_checkpoints", "Jupyter checkpoints",
     "Notebook copies Jupyter keeps to revert to. Made again on the next save.", std::nullopt,
     false},
    {"CMakeFiles", "CMake build tree",
     "CMake's generated rules and object files. Rebuilt by the next cmake and build.",
     file_marker("CMakeCache.txt"), false},
    // Known by what they hold, after every rule that knows a folder by its name.
    kPythonEnvironmentRule,
    kCondaEnvironmentRule,
}};

// Names are compared whole and by exact letter case, without regard to where the folder stands:
// `Music` is left alone at any depth the walk reaches, `music` is not. Several of these, such as
// `.cargo`, `.npm`, `.m2` and `.cache`, are parents of folders in kLocations, which are listed
// there by their full path and do not need the project walk to be found. Adding a name here hides
// every project below such a folder from the walk, so a common project folder name does not belong
// in the list.
constexpr std::array<std::string_view, 15> kWalkExclusions{
    ".m2",     ".git",     ".nvm",     ".npm",   "Music",  ".cargo", "Videos", ".rustup",
    ".gradle", "Pictures", "OneDrive", ".cache", ".local", ".var",   "snap"};

// The spans only point at the three arrays and copy nothing, which works because arrays at
// namespace scope last for the whole program. The order follows the fields of JunkRuleTables;
// since the element types differ, swapping two of them does not compile.
constexpr JunkRuleTables kTables{kLocations, kProjectRules, kWalkExclusions};

}  // namespace

// Hands out a reference to a constant that is never destroyed, so a caller may keep it, or a
// pointer to a rule inside it, for as long as the program runs. Nothing is built on the call and
// nothing can be changed through it, so calls from several threads need no lock.
const JunkRuleTables& linux_junk_rules() {
    return kTables;
}

}  // namespace quillbay
