// The page's built-in files: the lookup with its fallbacks, content types, decompression, and the
// real table the build embedded.

#include <brotli/encode.h>

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/assets.hpp"

namespace quillbay {
namespace {

std::vector<unsigned char> brotli(const std::string& text) {
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
    std::vector<unsigned char> out(size);
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                      reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

// A small site: an entry page, a page reached without its extension, a folder with its own
// index, a script and an image.
class SiteTable : public ::testing::Test {
  protected:
    void SetUp() override {
        add("/about.html", "<p>about</p>");
        add("/assets/app-1a2b.js", "console.log('app')");
        add("/docs/index.html", "<p>docs</p>");
        add("/icon.svg", "<svg/>");
        add("/index.html", "<p>entry</p>");
    }
    void add(std::string key, const std::string& content) {
        keys_.push_back(std::move(key));
        blobs_.push_back(brotli(content));
    }
    std::vector<EmbeddedFile> table() const {
        std::vector<EmbeddedFile> t;
        for (std::size_t i = 0; i < keys_.size(); ++i) t.push_back({keys_[i], blobs_[i]});
        return t;
    }
    std::vector<std::string> keys_;
    std::vector<std::vector<unsigned char>> blobs_;
};

TEST_F(SiteTable, PathsResolveByExactKeyThenHtmlThenFolderIndexThenEntryPage) {
    struct Case {
        std::string_view path, key;
    };
    const Case cases[] = {
        {"/index.html", "/index.html"},
        {"/assets/app-1a2b.js", "/assets/app-1a2b.js"},
        {"/about", "/about.html"},
        {"/docs", "/docs/index.html"},
        {"/docs/", "/docs/index.html"},
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/storage/some/route", "/index.html"},
        {"/assets/missing.js", "/index.html"},
        {"/ABOUT", "/index.html"},  // keys are case-sensitive
        {"/about.html.html", "/index.html"},
    };
    auto t = table();
    for (const auto& c : cases) {
        const EmbeddedFile* found = find_asset(t, c.path);
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_EQ(found->key, c.key) << c.path;
    }
}

TEST_F(SiteTable, LoadDecompressesAndTypesByTheFoundEntry) {
    auto t = table();
    auto about = load_asset(t, "/about");
    ASSERT_TRUE(about) << about.error();
    EXPECT_EQ(about->body, "<p>about</p>");
    EXPECT_EQ(about->content_type, "text/html; charset=utf-8");

    // A fallback answers the entry page as HTML, whatever the asked path looked like.
    auto fallback = load_asset(t, "/missing/picture.png");
    ASSERT_TRUE(fallback) << fallback.error();
    EXPECT_EQ(fallback->key, "/index.html");
    EXPECT_EQ(fallback->body, "<p>entry</p>");
    EXPECT_EQ(fallback->content_type, "text/html; charset=utf-8");

    auto script = load_asset(t, "/assets/app-1a2b.js");
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->body, "console.log('app')");
}

TEST_F(SiteTable, BrokenTablesAreErrorsNotCrashes) {
    auto without_entry = table();
    std::erase_if(without_entry, [](const EmbeddedFile& f) { return f.key == "/index.html"; });
    EXPECT_EQ(find_asset(without_entry, "/nowhere"), nullptr);
    EXPECT_FALSE(load_asset(without_entry, "/nowhere"));

    auto corrupt = table();
    const unsigned char garbage[] = {0xff, 0xff, 0xff, 0xff};
    auto truncated = std::span(blobs_[0]).first(blobs_[0].size() / 2);
    corrupt[0].brotli = truncated;  // /about.html cut short
    corrupt[1].brotli = garbage;    // the script is not Brotli at all
    EXPECT_FALSE(load_asset(corrupt, "/about.html"));
    EXPECT_FALSE(load_asset(corrupt, "/assets/app-1a2b.js"));
}

TEST(ContentType, ByExtensionOfTheKey) {
    struct Case {
        std::string_view key, type;
    };
    const Case cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-x.js", "text/javascript; charset=utf-8"},
        {"/assets/style-x.css", "text/css; charset=utf-8"},
        {"/favicon.svg", "image/svg+xml"},
        {"/LOGO.SVG", "image/svg+xml"},
        {"/data.bin", "application/octet-stream"},
        {"/no-extension", "application/octet-stream"},
        {"/dir.d/file", "application/octet-stream"},  // a dot in a folder name is no extension
    };
    for (const auto& c : cases) EXPECT_EQ(content_type_for(c.key), c.type) << c.key;
}

// The table the build generated from ui/: every file decompresses, and everything the entry page
// loads from the site is in the table under the path the page asks for.
TEST(EmbeddedPage, EntryPageAndEverythingItLoadsAreBuiltIn) {
    auto table = embedded_page();
    ASSERT_FALSE(table.empty());
    for (const auto& file : table) {
        EXPECT_TRUE(file.key.starts_with("/")) << file.key;
        auto asset = load_asset(table, file.key);
        ASSERT_TRUE(asset) << file.key << ": " << asset.error();
        EXPECT_EQ(asset->key, file.key);
    }

    auto entry = load_asset(table, "/");
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(entry->key, "/index.html");
    EXPECT_NE(entry->body.find("<title>Quillbay</title>"), std::string::npos);

    std::regex reference(R"re((?:src|href)="(/[^"]*)")re");
    int scripts = 0, styles = 0;
    for (std::sregex_iterator it(entry->body.begin(), entry->body.end(), reference), end; it != end;
         ++it) {
        std::string path = (*it)[1];
        const EmbeddedFile* found = find_asset(table, path);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->key, path) << "the entry page loads " << path << ", which is not built in";
        scripts += path.ends_with(".js");
        styles += path.ends_with(".css");
    }
    EXPECT_EQ(scripts, 1);
    EXPECT_EQ(styles, 1);
}

}  // namespace
}  // namespace quillbay
