/*
 * Takes screenshots through the control interface on a real renderer and checks the answer, the
 * file and the folder around it. The command draws through the modules' Render hooks without
 * advancing the engine's time, which a counting overlay module makes visible. The file tests work
 * in a temporary folder of their own and cover refused names, replacing earlier pictures and a
 * full disk. In the failing cases they also check that existing files keep their contents and that
 * no partial file remains.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/app/ControlInterface.h"
#include "platform/app/RenderCommands.h"
#include "platform/render/RenderFixture.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

namespace fs = std::filesystem;

// A module that fills the overlay in its Render hook, as the user interface does.
class OverlayFiller final : public EngineModule {
public:
    // The renderer is handed the address of a member, so this module must stay alive and in place
    // for as long as the renderer draws the overlay.
    explicit OverlayFiller(Renderer& renderer) { renderer.SetOverlay(&list); }
    void Render() override {
        list.Clear();
        list.vertices = {{{0, 0}, {}, {0, 1, 0, 1}}, {{8, 0}, {}, {0, 1, 0, 1}}, {{8, 8}, {}, {0, 1, 0, 1}}};
        list.indices = {0, 1, 2};
        list.batches = {OverlayBatch{nullptr, 0, 3}};
        ++renders;
    }
    OverlayDrawList list;
    int renders = 0;
};

class ScreenshotCommand : public RenderFixture {
protected:
    // The engine and renderer belong to the base fixture, so they exist before control is built
    // and outlive it.
    ScreenshotCommand() : control(engine, [this] { engine.Frame(1.0f / 60, false); }) {
        RegisterRenderCommands(control, *renderer);
    }
    ControlInterface control;
};

TEST_F(ScreenshotCommand, WritesThePngAndAnswersItsSize) {
    auto& filler = engine.AddModule(std::make_unique<OverlayFiller>(*renderer));
    auto file = (std::filesystem::temp_directory_path() / "kestrova_command_shot.png").string();
    // Clears a picture from an earlier run, which would otherwise let the existence check pass
    // without a new file.
    std::filesystem::remove(file);
    uint64_t frame = engine.GetTime().FrameCount();
    Json answer = control.Handle({{"cmd", "screenshot"}, {"file", file}});
    // Compares the whole object, so an extra field in the answer fails too.
    EXPECT_EQ(answer, (Json{{"ok", true}, {"file", file}, {"width", kWidth}, {"height", kHeight}}));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(filler.renders, 1) << "the other modules' Render hooks ran first";
    EXPECT_EQ(engine.GetTime().FrameCount(), frame) << "a screenshot advances no time";
    Json stats = control.Handle({{"cmd", "renderStats"}});
    EXPECT_GE(stats["drawCalls"].get<int>(), 2) << "sky and the overlay triangle";
    std::filesystem::remove(file);
}

TEST_F(ScreenshotCommand, RefusesBadFileNames) {
    // /dev/full fails writes as a full disk does, while /dev/null accepts them and keeps nothing.
    // The last name needs its explicit length of 9, because without it the string would end at the
    // zero byte and become plain "shot".
    const Json bad[] = {
        {{"cmd", "screenshot"}},
        {{"cmd", "screenshot"}, {"file", ""}},
        {{"cmd", "screenshot"}, {"file", 7}},
        {{"cmd", "screenshot"}, {"file", "/no/such/folder/shot.png"}},
        {{"cmd", "screenshot"}, {"file", "/dev/full"}},
        {{"cmd", "screenshot"}, {"file", "/dev/null"}},
        {{"cmd", "screenshot"}, {"file", std::filesystem::temp_directory_path().string()}},
        {{"cmd", "screenshot"}, {"file", "/tmp/"}},
        {{"cmd", "screenshot"}, {"file", std::string("shot\0.png", 9)}},
    };
    for (const Json& command : bad) {
        Json answer = control.Handle(command);
        EXPECT_EQ(answer["ok"], false) << command.dump();
        EXPECT_TRUE(answer["error"].is_string()) << command.dump();
    }
}

// A folder of its own per test, removed afterwards.
class ScreenshotFiles : public ScreenshotCommand {
protected:
    ScreenshotFiles() {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and dir can
        // be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "kestrova-shot-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    ~ScreenshotFiles() override {
        // Must come before the removal, as a folder with a filesystem mounted on it cannot be
        // deleted. In tests that mount nothing the call just fails and its result is ignored.
        // MNT_DETACH lets go of the mount even while it is in use.
        umount2(dir.c_str(), MNT_DETACH);
        fs::remove_all(dir);
    }
    Json Shoot(const fs::path& file) {
        return control.Handle({{"cmd", "screenshot"}, {"file", file.string()}});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to be compared with a
        // plain list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mistyped path must never cost a file that is not a picture; an earlier screenshot may be replaced.
TEST_F(ScreenshotFiles, ReplacesOnlyPngFilesAndLeavesNoTemporaryFile) {
    std::ofstream(dir / "notes.txt") << "keep me";
    std::ofstream(dir / "fake.png") << "not a picture";
    // fake.png has the right ending but the wrong contents, so the refusal has to come from
    // reading the file, not from its name.
    for (const char* name : {"notes.txt", "fake.png"}) {
        Json answer = Shoot(dir / name);
        EXPECT_EQ(answer["ok"], false) << name;
        EXPECT_NE(answer["error"].get<std::string>().find("not a PNG"), std::string::npos) << answer.dump();
    }
    EXPECT_EQ(Read(dir / "notes.txt"), "keep me");
    EXPECT_EQ(Read(dir / "fake.png"), "not a picture");
    EXPECT_EQ(Shoot(dir / "shot.png")["ok"], true);
    std::string first = Read(dir / "shot.png");
    // A PNG file begins with one non-text byte followed by these three letters, hence the start at
    // index 1.
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_EQ(Shoot(dir / "shot.png")["ok"], true) << "a PNG may be replaced";
    // The exact list would also reveal a temporary file left by any of the four attempts.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fake.png", "notes.txt", "shot.png"}));
}

TEST_F(ScreenshotFiles, FullDiskIsAnErrorAndLeavesNothingBehind) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small filesystem";
    }
    ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k"), 0);
    {
        // Writes until the disk refuses more; 64k has room for at most sixteen blocks of 4096
        // bytes. The scope closes the file before the screenshot is tried.
        std::ofstream filler(dir / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    Json answer = Shoot(dir / "shot.png");
    EXPECT_EQ(answer["ok"], false) << answer.dump();
    EXPECT_EQ(Names(), std::vector<std::string>{"filler"});
}

}  // namespace
