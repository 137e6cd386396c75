// The artifact check must reject every fault that would keep the real host
// from loading Korvandel.asi, every call into the script hook through a jump
// stub, every version resource that does not carry the project's version,
// and a file too large or holding a native's name or parameter text. Each
// case takes objdump's account of the real build, or the built file itself,
// and changes one thing in it.
#include "artifact_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <regex>
#include <sstream>

namespace {

void expectProblemContaining(const std::vector<std::string>& problems,
                             const std::string& expected) {
    const bool found = std::any_of(
        problems.begin(), problems.end(),
        [&](const std::string& problem) { return problem.find(expected) != std::string::npos; });
    EXPECT_TRUE(found) << "expected a problem containing \"" << expected << "\"; got "
                       << ::testing::PrintToString(problems);
}

const std::string& realDescription() {
    static const std::string text = describeImage(KORVANDEL_OBJDUMP, KORVANDEL_ASI);
    return text;
}

const std::string& realDisassembly() {
    static const std::string text = disassembleImage(KORVANDEL_OBJDUMP, KORVANDEL_ASI);
    return text;
}

std::function<std::string(std::string)> replaceText(std::string from, std::string to) {
    return [from, to](std::string text) {
        if (const auto at = text.find(from); at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };
}

std::function<std::string(std::string)> replacePattern(std::string pattern, std::string to) {
    return [pattern, to](const std::string& text) {
        return std::regex_replace(text, std::regex(pattern), to,
                                  std::regex_constants::format_first_only);
    };
}

std::string clearDllFlag(const std::string& text) {
    std::smatch match;
    const std::regex characteristics(R"(Characteristics\s+0x([0-9a-fA-F]+))");
    if (!std::regex_search(text, match, characteristics)) return text;
    std::ostringstream cleared;
    cleared << "Characteristics 0x" << std::hex << std::setw(4) << std::setfill('0')
            << (std::stoul(match[1].str(), nullptr, 16) & ~0x2000UL);
    return match.prefix().str() + cleared.str() + match.suffix().str();
}

struct Fault {
    const char* name;
    std::function<std::string(std::string)> change;
    const char* expectedProblem;  // empty when the changed image is still good
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class ArtifactCheck : public ::testing::TestWithParam<Fault> {};

}  // namespace

TEST(ArtifactCheckOfRealBuild, AcceptsKorvandelAsi) {
    EXPECT_EQ(artifactProblems(parseObjdump(realDescription())), std::vector<std::string>{});
}

TEST(ArtifactCheckOfRealBuild, RejectsWhatIsNoImageAtAll) {
    const std::vector<std::string> problems = artifactProblems(parseObjdump(""));
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("not a PE image for x86-64"), std::string::npos);
    EXPECT_NE(problems[1].find("not PE32+"), std::string::npos);
    EXPECT_NE(problems[2].find("not a DLL"), std::string::npos);
    EXPECT_NE(problems[3].find("does not import ScriptHookV.dll"), std::string::npos);
}

TEST(ArtifactCheckOfRealBuild, CallsTheScriptHookThroughItsImportSlotsDirectly) {
    EXPECT_EQ(stubProblems(parseObjdump(realDescription()), realDisassembly()),
              std::vector<std::string>{});
}

// The address of the import slot that holds FUNCTION of DLL, as text.
std::string slotOf(const PeDescription& image, const std::string& dll,
                   const std::string& function) {
    for (const ImportedDll& imported : image.imports) {
        if (imported.name != dll) continue;
        const auto at = std::find(imported.functions.begin(), imported.functions.end(), function);
        if (at == imported.functions.end() || !imported.firstSlot || !image.imageBase) break;
        std::ostringstream out;
        out << "0x" << std::hex
            << *image.imageBase + *imported.firstSlot + 8 * (at - imported.functions.begin());
        return out.str();
    }
    ADD_FAILURE() << "the real build does not import " << function << " from " << dll;
    return "0x0";
}

TEST(ArtifactCheckOfRealBuild, FindsCallsThroughJumpStubsOfTheScriptHookAlone) {
    const PeDescription image = parseObjdump(realDescription());
    // Code placed past the end of the real build's: a jump through a slot
    // at 0x7fff0000, and calls or jumps to it.
    const auto jumpThrough = [&](const std::string& dll, const std::string& function) {
        return "   7fff0000:\tff 25 00 00 00 00    \tjmp    *0x0(%rip)        # " +
               slotOf(image, dll, function) + "\n";
    };
    const std::string call = "   7fff0010:\te8 00 00 00 00       \tcall   0x7fff0000\n";
    const std::string tailJump = "   7fff0020:\te9 00 00 00 00       \tjmp    0x7fff0000\n";
    const std::string nativeCall = "?nativeCall@@YAPEA_KXZ";
    const std::string stubProblem =
        "calls " + nativeCall + " through a jump stub at 0x7fff0000, from ";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {jumpThrough("ScriptHookV.dll", nativeCall) + call, {stubProblem + "1 places"}},
        {jumpThrough("ScriptHookV.dll", nativeCall) + call + tailJump, {stubProblem + "2 places"}},
        // A tail call reads the slot directly.
        {jumpThrough("ScriptHookV.dll", nativeCall), {}},
        {jumpThrough("KERNEL32.dll", "GetTickCount") + call, {}},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(stubProblems(image, realDisassembly() + code), expected) << code;
    }
    EXPECT_EQ(stubProblems(
                  parseObjdump(replacePattern(R"(ImageBase\s+[0-9a-f]+\n)", "")(realDescription())),
                  realDisassembly()),
              std::vector<std::string>{"cannot find the import slots of ScriptHookV.dll"});
}

TEST_P(ArtifactCheck, JudgesTheChangedImage) {
    const Fault& fault = GetParam();
    const std::string changed = fault.change(realDescription());
    ASSERT_NE(changed, realDescription()) << "the change found nothing to change";

    const std::vector<std::string> problems = artifactProblems(parseObjdump(changed));
    if (std::string(fault.expectedProblem).empty()) {
        EXPECT_EQ(problems, std::vector<std::string>{});
        return;
    }
    expectProblemContaining(problems, fault.expectedProblem);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ArtifactCheck,
    ::testing::Values(
        Fault{"ThirtyTwoBitImage", replaceText("file format pei-x86-64", "file format pei-i386"),
              "not a PE image for x86-64"},
        Fault{"Pe32Header", replacePattern(R"(Magic(\s+)020b)", "Magic$1010b"), "not PE32+"},
        Fault{"ProgramInsteadOfDll", clearDllFlag, "not a DLL"},
        Fault{"SharedLibstdcxx", replaceText("DLL Name: msvcrt.dll", "DLL Name: libstdc++-6.dll"),
              "imports libstdc++-6.dll, which is not one of Windows' own DLLs"},
        Fault{"SharedWinpthread",
              replaceText("DLL Name: SHELL32.dll", "DLL Name: libwinpthread-1.dll"),
              "imports libwinpthread-1.dll, which is not"},
        Fault{"OtherScriptHook",
              replaceText("DLL Name: ScriptHookV.dll", "DLL Name: ScriptHookVDotNet.dll"),
              "does not import ScriptHookV.dll"},
        Fault{"FunctionMissing",
              replacePattern(R"(\t[0-9a-f]+\s+\d+\s+\?scriptWait@@YAXK@Z\n)", ""),
              "does not import ?scriptWait@@YAXK@Z from ScriptHookV.dll"},
        Fault{"UndecoratedName", replaceText("?nativeCall@@YAPEA_KXZ", "nativeCall"),
              "imports nativeCall from ScriptHookV.dll, which it does not export"},
        Fault{"WrongSignature", replaceText("?scriptWait@@YAXK@Z", "?scriptWait@@YAXI@Z"),
              "imports ?scriptWait@@YAXI@Z from ScriptHookV.dll"},
        Fault{"FunctionTwice",
              replacePattern(R"((\t[0-9a-f]+\s+\d+\s+\?nativeInit@@YAX_K@Z\n))", "$1$1"),
              "imports ?nativeInit@@YAX_K@Z more than once"},
        Fault{"DllNamesInOtherCase",
              replaceText("DLL Name: KERNEL32.dll", "DLL Name: kernel32.DLL"), ""},
        Fault{"UniversalCrt",
              replaceText("DLL Name: msvcrt.dll", "DLL Name: api-ms-win-crt-runtime-l1-1-0.dll"),
              ""}),
    [](const ::testing::TestParamInfo<Fault>& faultInfo) {
        return std::string(faultInfo.param.name);
    });

namespace {

const std::string& realImage() {
    static const std::string bytes = readImageFile(KORVANDEL_ASI);
    return bytes;
}

const ExpectedVersion EXPECTED{KORVANDEL_VERSION, KORVANDEL_PRODUCT,
                               std::string(KORVANDEL_PRODUCT) + ".asi"};

std::string utf16(std::string_view text) {
    std::string units;
    for (char c : text) units += {c, '\0'};
    return units;
}

// A text of the same length that differs in its first character.
std::string otherText(std::string text) {
    text[0] = text[0] == '9' ? '8' : static_cast<char>(text[0] + 1);
    return text;
}

using ImageChange = std::function<std::string(std::string)>;

// The first `from` after the resource's key `key` becomes `to`, of the same length.
ImageChange replaceAfterKey(std::string key, std::string from, std::string to) {
    return [key = utf16(key) + std::string(2, '\0'), from = utf16(from),
            to = utf16(to)](std::string image) {
        const auto keyAt = image.find(key);
        if (keyAt == std::string::npos) return image;
        const auto at = image.find(from, keyAt + key.size());
        if (at != std::string::npos) image.replace(at, from.size(), to);
        return image;
    };
}

// One 32-bit field of VS_FIXEDFILEINFO, by its offset from the signature.
ImageChange setFixedField(std::size_t offset, std::uint32_t value) {
    return [offset, value](std::string image) {
        const auto at = image.find("\xBD\x04\xEF\xFE");
        if (at == std::string::npos) return image;
        for (std::size_t i = 0; i < 4; ++i)
            image[at + offset + i] = static_cast<char>(value >> (8 * i));
        return image;
    };
}

// The length field of the node whose key is `key`.
ImageChange setNodeLength(std::string key, std::uint16_t length) {
    return [key = utf16(key), length](std::string image) {
        const auto at = image.find(key);
        if (at == std::string::npos || at < 6) return image;
        image[at - 6] = static_cast<char>(length);
        image[at - 5] = static_cast<char>(length >> 8);
        return image;
    };
}

ImageChange renameKey(std::string from, std::string to) {
    return [from = utf16(from), to = utf16(to)](std::string image) {
        const auto at = image.find(from);
        if (at != std::string::npos) image.replace(at, from.size(), to);
        return image;
    };
}

ImageChange cutBefore(std::string key) {
    return [key = utf16(key)](std::string image) {
        const auto at = image.find(key);
        return at == std::string::npos ? image : image.substr(0, at);
    };
}

struct VersionFault {
    const char* name;
    ImageChange change;
    std::string expectedProblem;
};

void PrintTo(const VersionFault& fault, std::ostream* out) { *out << fault.name; }

class VersionCheck : public ::testing::TestWithParam<VersionFault> {};

// 2.1.0 in VS_FIXEDFILEINFO's halves: 0x00020001, 0x00000000.
std::uint32_t highHalf(const std::string& version) {
    std::istringstream parts(version);
    unsigned major = 0, minor = 0;
    char dot = 0;
    parts >> major >> dot >> minor;
    return major << 16 | minor;
}

}  // namespace

TEST(VersionResourceOfRealBuild, CarriesTheProjectsVersion) {
    EXPECT_EQ(versionProblems(realImage(), EXPECTED), std::vector<std::string>{});
    const std::optional<VersionResource> version = readVersionResource(realImage());
    ASSERT_TRUE(version.has_value());
    EXPECT_TRUE(version->strings.at("LegalCopyright").starts_with("Copyright (c) 2026 Korvandel"))
        << version->strings.at("LegalCopyright");
}

TEST(VersionResourceOfRealBuild, IsMissedInAnImageWithoutOne) {
    EXPECT_EQ(versionProblems(readImageFile(UNVERSIONED_DLL), EXPECTED),
              std::vector<std::string>{"has no version resource"});
}

TEST_P(VersionCheck, RejectsTheChangedImage) {
    const VersionFault& fault = GetParam();
    const std::string changed = fault.change(realImage());
    ASSERT_NE(changed, realImage()) << "the change found nothing to change";

    const std::vector<std::string> problems = versionProblems(changed, EXPECTED);
    expectProblemContaining(problems, fault.expectedProblem);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VersionCheck,
    ::testing::Values(
        VersionFault{"OtherFileNumbers", setFixedField(8, highHalf(KORVANDEL_VERSION) + 1),
                     "file version "},
        VersionFault{"OtherProductNumbers", setFixedField(16, highHalf(KORVANDEL_VERSION) + 1),
                     "product version "},
        VersionFault{
            "OtherFileVersionText",
            replaceAfterKey("FileVersion", KORVANDEL_VERSION, otherText(KORVANDEL_VERSION)),
            "FileVersion \"" + otherText(KORVANDEL_VERSION) + "\""},
        VersionFault{
            "OtherProductVersionText",
            replaceAfterKey("ProductVersion", KORVANDEL_VERSION, otherText(KORVANDEL_VERSION)),
            "ProductVersion \"" + otherText(KORVANDEL_VERSION) + "\""},
        VersionFault{
            "OtherProductName",
            replaceAfterKey("ProductName", KORVANDEL_PRODUCT, otherText(KORVANDEL_PRODUCT)),
            "ProductName \""},
        VersionFault{"OtherFileName", replaceAfterKey("OriginalFilename", ".asi", ".dll"),
                     "OriginalFilename \""},
        VersionFault{"OtherLicence", replaceAfterKey("LegalCopyright", "MIT", "GPL"),
                     "LegalCopyright does not name the MIT License"},
        VersionFault{"RenamedRoot", renameKey("VS_VERSION_INFO", "VS_VERSION_INFX"),
                     "no VS_VERSIONINFO"},
        VersionFault{"NodePastItsResource", setNodeLength("VS_VERSION_INFO", 0xFFFF),
                     "damaged version resource"},
        VersionFault{"CutImage", cutBefore("StringFileInfo"), "passes its end"}),
    [](const ::testing::TestParamInfo<VersionFault>& faultInfo) {
        return std::string(faultInfo.param.name);
    });

namespace {

// The image, cut or padded to the size allowed, with `text` written over
// its bytes from the middle on.
ImageChange plant(std::string text) {
    return [text](std::string image) {
        image.resize(MAX_IMAGE_BYTES);
        image.replace(image.size() / 2, text.size(), text);
        return image;
    };
}

ImageChange resizeTo(std::size_t size) {
    return [size](std::string image) {
        image.resize(size);
        return image;
    };
}

struct ContentCase {
    const char* name;
    ImageChange change;
    std::vector<std::string> problems;
};

void PrintTo(const ContentCase& contentCase, std::ostream* out) { *out << contentCase.name; }

class ContentCheck : public ::testing::TestWithParam<ContentCase> {};

}  // namespace

TEST(ContentOfRealBuild, IsSmallAndHoldsNoNativesText) {
    EXPECT_EQ(contentProblems(realImage()), std::vector<std::string>{});
}

TEST_P(ContentCheck, JudgesTheChangedImage) {
    const ContentCase& contentCase = GetParam();
    EXPECT_EQ(contentProblems(contentCase.change(realImage())), contentCase.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheck,
    ::testing::Values(ContentCase{"NativeName",
                                  plant("SET_TEXT_FONT"),
                                  {"holds the name of native SET_TEXT_FONT"}},
                      ContentCase{"ParameterText",
                                  plant("float posX, float posY, float posZ"),
                                  {"holds the parameter text of native SET_MOBILE_PHONE_POSITION"}},
                      ContentCase{"AtTheLimit", resizeTo(MAX_IMAGE_BYTES), {}},
                      ContentCase{"OneByteOver",
                                  resizeTo(MAX_IMAGE_BYTES + 1),
                                  {"98305 bytes, more than the 98304 allowed"}}),
    [](const ::testing::TestParamInfo<ContentCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });
