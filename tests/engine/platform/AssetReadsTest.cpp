// Every asset read goes through Files: its two backends read plain files alike, and a
// platform that serves packaged files (an APK) reaches fonts, sounds and streamed music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Files.h"
#include "engine/platform/SdlFiles.h"
#include "engine/ui/Font.h"
#include "tests/support/TempDir.h"

using engine::Files;

namespace {

/// Puts back the standard library's reader and opener, whatever a test installed.
class AssetReadsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both hooks are static and would reach into the next test. Those set by Package also
        // point to an object that is gone by now.
        Files::SetReader(nullptr);
        Files::SetOpener(nullptr);
    }
    test::TempDir tmp{"confetto-assets"};
};

TEST_F(AssetReadsTest, BothBackendsReadWholeAndInPiecesAndRefuseFoldersAndMissingFiles) {
    const std::string file = tmp / "data.bin";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // first read.
    std::ofstream(file, std::ios::binary) << "0123456789";
    // The standard backend has to come first, because the SDL one stays installed until TearDown.
    for (const bool sdl : {false, true}) {
        SCOPED_TRACE(sdl ? "SDL" : "stdio");
        if (sdl) engine::SdlFiles::Install();
        // The fallback turns a failed read into a plain mismatch instead of an access to an empty
        // optional.
        EXPECT_EQ(Files::ReadText(file).value_or("?"), "0123456789");
        auto s = Files::Open(file);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Size(), 10);
        char buf[4] = {};
        // From here the position matters. Reading 3 leaves it at 3, the seek by 2 gives 5, and
        // reading 4 yields 5678 and stops at 9. One byte before the end is 9 again, so the next
        // read of 4 gets a single byte and the one after it none.
        EXPECT_EQ(s->Read(buf, 3), 3);
        EXPECT_EQ(std::string(buf, 3), "012");
        EXPECT_EQ(s->Seek(2, SEEK_CUR), 5);
        EXPECT_EQ(s->Read(buf, 4), 4);
        EXPECT_EQ(std::string(buf, 4), "5678");
        EXPECT_EQ(s->Seek(-1, SEEK_END), 9);
        EXPECT_EQ(s->Read(buf, 4), 1);
        EXPECT_EQ(s->Read(buf, 4), 0);
        EXPECT_EQ(s->Seek(0, SEEK_SET), 0);
        EXPECT_EQ(s->Tell(), 0);
        EXPECT_TRUE(Files::Exists(file));
        EXPECT_FALSE(Files::Exists(tmp / "missing.bin"));
        EXPECT_FALSE(Files::ReadText(tmp / "missing.bin"));
        // Both backends must report a missing file as an empty result, not as a stream that fails
        // later.
        EXPECT_FALSE(Files::Open(tmp / "missing.bin"));
        EXPECT_FALSE(Files::Exists(tmp.path())) << "a folder is no file";
    }
}

/// Files held in memory under made-up paths, as a package would hold them.
class Package {
public:
    // Copies a file from disk into memory. One that cannot be opened is stored as an empty string
    // without complaint, so the failure shows only when something tries to use it.
    void Add(const std::string& path, const std::string& fromDisk) {
        std::ifstream in(fromDisk, std::ios::binary);
        files_[path] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Install() {
        // Both hooks keep a pointer to this object, so nothing may be read through Files after it
        // is gone until they are replaced.
        Files::SetReader([this](const std::string& p) -> std::optional<std::string> {
            // Counted before the lookup, so requests for unknown paths count as well.
            ++reads;
            auto it = files_.find(p);
            if (it == files_.end()) return std::nullopt;
            return it->second;
        });
        Files::SetOpener([this](const std::string& p) -> std::unique_ptr<Files::Stream> {
            ++opens;
            auto it = files_.find(p);
            if (it == files_.end()) return nullptr;
            // The stream refers to the string in the map and does not copy it. Adding other paths
            // leaves it in place, but adding the same path again would change the bytes under an
            // open stream.
            return std::make_unique<Memory>(it->second);
        });
    }
    int reads = 0, opens = 0;

private:
    // A read-only stream over bytes owned by the package, which must outlive it.
    class Memory final : public Files::Stream {
    public:
        explicit Memory(const std::string& bytes) : bytes_(bytes) {}
        std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
        std::int64_t Read(void* out, std::int64_t n) override {
            // Limits the count to what is left and to no less than zero: with 10 bytes and the
            // position at 9, a request for 4 becomes 1, and the next becomes 0.
            n = std::max<std::int64_t>(0, std::min<std::int64_t>(n, Size() - at_));
            std::memcpy(out, bytes_.data() + at_, static_cast<std::size_t>(n));
            at_ += n;
            return n;
        }
        std::int64_t Seek(std::int64_t offset, int whence) override {
            // Turns the three origins into one absolute position; a value other than SEEK_SET and
            // SEEK_CUR counts from the end.
            const std::int64_t to = whence == SEEK_SET   ? offset
                                    : whence == SEEK_CUR ? at_ + offset
                                                         : Size() + offset;
            // A refused seek leaves the position as it was. The end itself is allowed, and reads
            // from there return 0.
            if (to < 0 || to > Size()) return -1;
            return at_ = to;
        }
        std::int64_t Tell() override { return at_; }

    private:
        const std::string& bytes_;
        std::int64_t at_ = 0;
    };
    std::map<std::string, std::string> files_;
};

TEST_F(AssetReadsTest, FontsSoundsAndStreamedMusicComeFromWhatTheReaderServes) {
    // 4410 samples at 44100 per second make 0.1 s, the length checked for both clips.
    std::vector<std::int16_t> tone(4410);
    // A sawtooth that repeats every 100 samples, from -15000 to 99 * 300 - 15000 = 14700, which
    // fits into 16 bits.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>((i % 100) * 300 - 15000);
    ASSERT_TRUE(engine::WriteWav(tmp / "tone.wav", 44100, 1, tone.data(), 4410, nullptr));
    Package apk;
    // The font is taken from the system's folder under a package path that does not exist on disk,
    // so only the hooks can supply it.
    apk.Add("assets/fonts/Comfortaa-Regular.ttf",
            "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf");
    apk.Add("assets/sounds/Pop.wav", tmp / "tone.wav");
    apk.Add("assets/music/Theme.wav", tmp / "tone.wav");
    apk.Install();

    // The first candidate is absent, so Open has to go on to the second; path() below tells which
    // one was used.
    auto font =
        engine::Font::Open({"assets/fonts/Missing.ttf", "assets/fonts/Comfortaa-Regular.ttf"}, nullptr);
    ASSERT_TRUE(font) << "the font comes from the package, not from a path on disk";
    EXPECT_EQ(font->path(), "assets/fonts/Comfortaa-Regular.ttf");
    EXPECT_GT(font->lineHeight(), 0);
    EXPECT_FALSE(engine::Font::Open({"assets/fonts/Missing.ttf"}, nullptr));

    using Type = engine::AudioClip::LoadType;
    // Runs the same sound through both ways of loading, which must agree on its length.
    for (const auto& [path, type] : {std::pair{"assets/sounds/Pop.wav", Type::DecompressOnLoad},
                                     std::pair{"assets/music/Theme.wav", Type::Streaming}}) {
        std::string error;
        auto clip = engine::AudioClip::Load(path, type, &error);
        ASSERT_TRUE(clip) << path << ": " << error;
        EXPECT_NEAR(clip->length(), 0.1f, 1e-4) << path;
    }
    std::string error;
    // Uses the streaming way, so a failed open has to end in a null clip and a message that names
    // the path.
    EXPECT_FALSE(engine::AudioClip::Load("assets/music/Missing.wav", Type::Streaming, &error));
    EXPECT_EQ(error, "assets/music/Missing.wav: cannot be read");
    EXPECT_GT(apk.reads, 0);
    // Together the two counters prove that both hooks were used and that the loaders did not go to
    // the disk on their own.
    EXPECT_GT(apk.opens, 0);
}

}  // namespace
