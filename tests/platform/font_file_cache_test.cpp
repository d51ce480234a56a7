/*
 * Tests the file that keeps font lookups between runs: answers go in with Add, reach the disk with
 * Save together with the files they depend on, and come back through Load and Find. The earlier
 * tests drive FontFileCache directly. The later ones go through CreateTtfFontEngine, which uses
 * the same file once XDG_CACHE_HOME points into the test's folder, so the fixture's path must
 * equal the one the engine derives. The last test leaves the cache aside and opens faces straight
 * from files that are not fonts.
 */
#include "platform/fonts/FontFileCache.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/fonts/TtfFace.h"
#include "platform/fonts/TtfFontEngine.h"
#include "support/TemporaryFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, gone afterwards.
class FontFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must stay equal to FontFileCache::DefaultPath() with XDG_CACHE_HOME set to dir_/cache,
        // or the engine tests would look at a different file from the engine. SetUp makes none of
        // the folders in it.
        cachePath_ = (dir_ / "cache" / program_invocation_short_name / "font-files").string();
        source_ = (dir_ / "source.conf").string();
        Write(source_, "first");
    }

    static void Write(const std::string& path, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the caller goes on.
        std::ofstream(path, std::ios::trunc) << text;
    }

    // An exact match, wanted and found being equal. Tests copy it and change just the fields they
    // are about.
    static FontLocation DejaVuBold() {
        FontLocation l;
        l.file = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
        l.index = 0;
        l.wanted = "DejaVu Sans Condensed Bold";
        l.found = "DejaVu Sans Condensed Bold";
        l.exact = true;
        l.widthPercent = 100;
        return l;
    }

    // One answer saved with source_ as what it depends on.
    void SaveOne(const FontRequest& request, const FontLocation& location) {
        FontFileCache cache;
        cache.Add(request, location);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(cache.Save(cachePath_, {source_}));
    }

    // Declared before dir_, which is initialised from it: members are initialised in the order of
    // their declaration.
    testsupport::TemporaryFolder folder_{"font-file-cache"};
    const fs::path dir_ = folder_.Path();
    std::string cachePath_;
    std::string source_;
};

// Sets an environment variable for one scope, then puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied, because setenv may invalidate the pointer getenv gave. A
        // variable that was not set leaves old_ empty, and the destructor then unsets it instead
        // of leaving it set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FontFileCacheTest, AnswersComeBackForTheSameFamilyAndWeightOnly) {
    FontLocation stranger = DejaVuBold();
    stranger.wanted = "Wingdings";
    stranger.exact = false;
    // Index 2 and width 64 differ from DejaVuBold's 0 and 100, so a number lost on the way through
    // the file shows up.
    FontLocation digits = DejaVuBold();
    digits.file = "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf";
    digits.index = 2;
    digits.widthPercent = 64;
    digits.found = "DSEG7 Classic Bold";
    FontFileCache cache;
    cache.Add({"MS Sans Serif", 13, true}, DejaVuBold());
    cache.Add({"Wingdings", 13, false}, stranger);
    cache.Add({"Digital", 24, true}, digits);
    ASSERT_TRUE(cache.Save(cachePath_, {source_}));

    const FontFileCache loaded = FontFileCache::Load(cachePath_);
    // The size is the renderer's business: any height finds the answer.
    const FontLocation* bold = loaded.Find({"MS Sans Serif", 20, true});
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->file, DejaVuBold().file);
    EXPECT_EQ(bold->found, "DejaVu Sans Condensed Bold");
    EXPECT_TRUE(bold->exact);
    const FontLocation* odd = loaded.Find({"Wingdings", 13, false});
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->exact);
    EXPECT_EQ(odd->wanted, "Wingdings");
    const FontLocation* seven = loaded.Find({"Digital", 35, true});
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->index, 2);
    EXPECT_EQ(seven->widthPercent, 64);
    // Both misses give a null pointer: the regular weight of a family kept only in bold, and a
    // family never added.
    EXPECT_EQ(loaded.Find({"MS Sans Serif", 13, false}), nullptr);
    EXPECT_EQ(loaded.Find({"Arial Black", 11, false}), nullptr);
}

TEST_F(FontFileCacheTest, AChangeToAnythingTheAnswersCameFromThrowsThemAllAway) {
    // Passed to Save as a source while it does not exist, so its absence has to be recorded too,
    // for its later appearance to count as a change.
    const std::string absent = (dir_ / "fonts.conf").string();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The rewritten source has 14 bytes instead of 5, so its size differs even if both writes get
    // the same time stamp.
    const Case cases[] = {
        {"a source rewritten", [&] { Write(source_, "second, longer"); }},
        {"a source removed", [&] { fs::remove(source_); }},
        {"a source that was missing made", [&] { Write(absent, "<fontconfig/>"); }},
    };
    for (const Case& c : cases) {
        // Undoes the case before, which may have removed source_ or made the absent file.
        Write(source_, "first");
        fs::remove(absent);
        FontFileCache cache;
        cache.Add({"MS Sans Serif", 13, true}, DejaVuBold());
        ASSERT_TRUE(cache.Save(cachePath_, {source_, absent}));
        // Without this check, a Load that finds nothing even before the change would pass the
        // test.
        ASSERT_FALSE(FontFileCache::Load(cachePath_).Empty()) << c.what;
        c.change();
        EXPECT_TRUE(FontFileCache::Load(cachePath_).Empty()) << c.what;
    }
}

TEST_F(FontFileCacheTest, AnotherFontconfigEnvironmentThrowsTheAnswersAway) {
    // The locale picks the language fontconfig's fallback must cover: a
    // cache saved under one must not answer under another.
    struct Case {
        const char* variable;
        std::string value;
    };
    const Case cases[] = {
        {"FONTCONFIG_FILE", (dir_ / "other.conf").string()},
        {"XDG_CONFIG_HOME", (dir_ / "config").string()},
        {"LANG", "ja_JP.UTF-8"},
        {"LC_ALL", "zh_CN.UTF-8"},
        {"LC_CTYPE", "ko_KR.UTF-8"},
        {"FC_LANG", "ar"},
    };
    for (const Case& c : cases) {
        SaveOne({"MS Sans Serif", 13, true}, DejaVuBold());
        {
            const ScopedVariable other(c.variable, c.value);
            EXPECT_TRUE(FontFileCache::Load(cachePath_).Empty()) << c.variable;
        }
        // With the variable put back, the same file answers again: a Load under another
        // environment must refuse it without deleting it.
        EXPECT_FALSE(FontFileCache::Load(cachePath_).Empty()) << c.variable;
    }
}

TEST_F(FontFileCacheTest, ADamagedOrForeignFileGivesNoAnswers) {
    SaveOne({"MS Sans Serif", 13, true}, DejaVuBold());
    std::ifstream in(cachePath_);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t face = good.find("face\t");
    ASSERT_NE(face, std::string::npos);
    const std::string envEnd = good.substr(0, good.find("source\t"));
    // The good file is a version line, environment lines, source lines, then face lines. Text up
    // to the first face line is kept where only the face line is to be bad, so that nothing
    // earlier can be the cause of the refusal. In the last case a single foreign line after a
    // valid answer voids that answer as well.
    const std::string contents[] = {
        "",
        "not a cache at all\n",
        "font-files\t2\n" + good.substr(good.find('\n') + 1),                           // another version
        good.substr(0, good.find('\n') + 1) + good.substr(good.find("face\t")),         // no environment lines
        good.substr(0, face) + "face\tMS Sans Serif\t1\t/x.ttf\tzero\t1\t100\tA\tB\n",  // index not a number
        good.substr(0, face) + "face\tMS Sans Serif\t2\t/x.ttf\t0\t1\t100\tA\tB\n",     // weight flag not 0 or 1
        good.substr(0, face) + "face\tMS Sans Serif\t1\t/x.ttf\t0\t1\t0\tA\tB\n",       // no width
        good.substr(0, face) + "face\tMS Sans Serif\t1\n",                              // cut short
        envEnd + "source\t1\t2\n",                                                      // a source cut short
        good + "something else\n",
    };
    for (const std::string& text : contents) {
        Write(cachePath_, text);
        EXPECT_TRUE(FontFileCache::Load(cachePath_).Empty()) << text;
    }
    // A missing file and an empty path give an empty cache, just as a damaged file does.
    EXPECT_TRUE(FontFileCache::Load((dir_ / "nowhere").string()).Empty());
    EXPECT_TRUE(FontFileCache::Load("").Empty());
}

TEST_F(FontFileCacheTest, TheEngineKeepsItsAnswersAndAStaleWrongAnswerIsNeverUsed) {
    const ScopedVariable cacheHome("XDG_CACHE_HOME", (dir_ / "cache").string());
    ASSERT_EQ(FontFileCache::DefaultPath(), cachePath_);
    std::string fresh;
    {
        // No cache file exists yet, so this answer comes from a real lookup and serves as the
        // yardstick for the rest of the test.
        auto engine = CreateTtfFontEngine();
        fresh = engine->Open({"Digital", 24, true})->ResolvedFamily();
    }
    ASSERT_TRUE(fresh.starts_with("DSEG7 Classic")) << fresh;
    const FontFileCache kept = FontFileCache::Load(cachePath_);
    ASSERT_NE(kept.Find({"Digital", 24, true}), nullptr);
    EXPECT_EQ(CreateTtfFontEngine()->Open({"Digital", 24, true})->ResolvedFamily(), fresh);

    // An answer naming the wrong file, made from a state that has changed since.
    FontLocation wrong = DejaVuBold();
    wrong.widthPercent = 64;
    // The order matters: Save records source_ as it is now, and the write after it makes the
    // answer stale. Were the answer used all the same, Digital would come out as DejaVu Sans
    // Condensed Bold.
    SaveOne({"Digital", 24, true}, wrong);
    Write(source_, "changed since");
    auto engine = CreateTtfFontEngine();
    EXPECT_EQ(engine->Open({"Digital", 24, true})->ResolvedFamily(), fresh);
}

// The most this process has ever held, in kilobytes.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in kilobytes. It never falls, so the difference of two readings also
    // shows memory that was taken and freed in between.
    return usage.ru_maxrss;
}

// What stands at the cache's place is read by the rule for files others
// control: never waited on, never read past its limit, and replaced by the
// engine's next answer.
TEST_F(FontFileCacheTest, ACacheThatIsNoFileOfOursIsRefusedAtOnceAndMadeAnew) {
    const ScopedVariable cacheHome("XDG_CACHE_HOME", (dir_ / "cache").string());
    const struct {
        const char* what;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(cachePath_.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to endless zeros", [&] { fs::create_symlink("/dev/zero", cachePath_); }, "not a regular file"},
        {"a gigabyte",
         [&] {
             // resize_file needs an existing file. Growing it leaves a hole where the file system
             // allows one, so the gigabyte, 1024 times the limit, need not be written out.
             std::ofstream(cachePath_).close();
             fs::resize_file(cachePath_, std::uintmax_t(1) << 30);
         },
         "larger than the 1048576 bytes allowed"},
    };
    for (const auto& c : cases) {
        // Removes what the last case left; a link goes without its target being touched. The
        // folder is then made by hand, since the cases put their object in place without Save.
        fs::remove_all(dir_ / "cache");
        fs::create_directories(fs::path(cachePath_).parent_path());
        c.make();
        const long before = PeakKilobytes();
        const FontFileCache refused = FontFileCache::Load(cachePath_);
        EXPECT_TRUE(refused.Empty()) << c.what;
        EXPECT_EQ(refused.Refused(), cachePath_ + ": " + c.why) << c.what;
        // The bound is 64 megabytes, which reading in the whole gigabyte would far exceed.
        EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << c.what;

        const std::string family = CreateTtfFontEngine()->Open({"Digital", 24, true})->ResolvedFamily();
        EXPECT_TRUE(family.starts_with("DSEG7 Classic")) << c.what << ": " << family;
        // symlink_status looks at the entry itself and does not follow it, so the link must have
        // been replaced, not written through.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cachePath_))) << c.what;
        EXPECT_NE(FontFileCache::Load(cachePath_).Find({"Digital", 24, true}), nullptr) << c.what;
    }
}

// A kept answer naming a file that is no font any more (a pipe, a device, a
// folder) neither hangs the first paint nor sticks: it is dropped and asked
// afresh, and the fresh answer kept in its place.
TEST_F(FontFileCacheTest, AKeptFaceThatDoesNotOpenIsDroppedAndLookedUpAfresh) {
    const ScopedVariable cacheHome("XDG_CACHE_HOME", (dir_ / "cache").string());
    const std::string pipe = (dir_ / "pipe.ttf").string();
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here: an engine that simply opened the file would hang.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = (dir_ / "folder.ttf").string();
    fs::create_directory(folder);
    const std::string notFont = (dir_ / "text.ttf").string();
    Write(notFont, "not a font\n");
    for (const std::string& file : {pipe, std::string("/dev/zero"), folder, notFont}) {
        FontLocation stale = DejaVuBold();
        stale.file = file;
        // The names are the right ones for Digital in bold, so they give no hint that the file is
        // wrong.
        stale.wanted = "DSEG7 Classic Bold";
        stale.found = "DSEG7 Classic Bold";
        SaveOne({"Digital", 24, true}, stale);
        // Load hands the answer out without minding what the file is, so it falls to the engine to
        // drop it when the face does not open.
        ASSERT_NE(FontFileCache::Load(cachePath_).Find({"Digital", 24, true}), nullptr) << file;

        const std::string family = CreateTtfFontEngine()->Open({"Digital", 24, true})->ResolvedFamily();
        EXPECT_TRUE(family.starts_with("DSEG7 Classic")) << file << ": " << family;
        const FontFileCache after = FontFileCache::Load(cachePath_);
        const FontLocation* kept = after.Find({"Digital", 24, true});
        ASSERT_NE(kept, nullptr) << file;
        EXPECT_NE(kept->file, file);
        EXPECT_TRUE(fs::is_regular_file(kept->file)) << kept->file;
    }
}

TEST(TtfFace, AFileThatIsNoFontDrawsNothingAndSaysWhy) {
    auto library = TtfLibrary::Acquire();
    // The command line under /proc is a regular file, so it passes the check that stops /dev/zero
    // and is turned down by FreeType instead. An empty file name gives an unloaded face with no
    // problem to report.
    const struct {
        std::string file;
        std::string problem;
    } cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {"/nowhere/font.ttf", "/nowhere/font.ttf: no such file"},
        {"/proc/self/cmdline", "/proc/self/cmdline: not a font FreeType reads"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto face = TtfFace::Open(library, c.file, 0, 13, 100, "Family");
        // Open returns a face even on failure. It reports the 13 pixels asked for as its cell
        // height, but an empty family in place of the name passed in.
        EXPECT_FALSE(face->Loaded()) << c.file;
        EXPECT_EQ(face->Problem(), c.problem) << c.file;
        EXPECT_EQ(face->ResolvedFamily(), "") << c.file;
        EXPECT_EQ(face->CellHeight(), 13) << c.file;
    }
}

}  // namespace
}  // namespace platform
