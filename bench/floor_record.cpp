// Writes the floor of the frame benchmarks: for each case, one function that
// makes the native calls of one recorded frame of it as straight-line
// code, every hash and argument a constant and every text a string literal,
// so that it costs the calls and nothing else. Built and run before the
// benchmarks, which link what it writes.
//
//   korvandel-floor-record OUTPUT.cpp
#include "host/native_list.h"
#include "pages.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Slot {
    std::uint64_t value;
    bool isText;
    std::string text;
};

struct Call {
    std::uint64_t hash;
    std::vector<Slot> slots;
};

// The frame's calls as they come, each text read while the call is made:
// a message composed on the stack is gone once the frame has ended.
std::vector<Call> recorded;
std::string recordError;

const native::Signature* signatureOf(std::uint64_t hash) {
    for (const native::Signature& signature : native::NATIVES) {
        if (signature.hash == hash) return &signature;
    }
    return nullptr;
}

// Numbers travel with the high half zero, texts as addresses. A fitted
// frame's screen is answered as while it is counted.
void recordCall(const nullhost::NativeCall& made, std::uint64_t* result) {
    fittedScreen(made, result);
    const native::Signature* signature = signatureOf(made.hash);
    if (signature == nullptr || signature->parameterCount != made.argumentCount ||
        made.argumentCount >= nullhost::MAX_ARGUMENTS) {
        recordError = "a call of no native of the table, or not with its parameters";
        return;
    }
    Call call{made.hash, {}};
    for (std::size_t a = 0; a < made.argumentCount; ++a) {
        const std::uint64_t value = made.arguments[a];
        Slot slot{value, signature->parameters[a].kind == native::Kind::Text, {}};
        if (slot.isText && value != 0) {
            slot.text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value));
        } else if (slot.isText || value >> 32 != 0) {
            recordError = "an argument that is neither a number nor a text";
            return;
        }
        call.slots.push_back(slot);
    }
    recorded.push_back(call);
}

bool recordFrame(const PageCase& page, std::vector<Call>& calls, std::string& error) {
    recorded.clear();
    recordError.clear();
    arrangeFrame(page);
    nullhost::setAnswerHook(recordCall);
    runFramePass();
    nullhost::setAnswerHook(page.fitted ? fittedScreen : nullptr);
    if (!recordError.empty()) {
        error = recordError;
        return false;
    }
    if (!stillOn(page)) {
        error = "the frame left the page";
        return false;
    }
    calls = recorded;
    return true;
}

bool sameFrame(const std::vector<Call>& a, const std::vector<Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].hash != b[i].hash || a[i].slots.size() != b[i].slots.size()) return false;
        for (std::size_t s = 0; s < a[i].slots.size(); ++s) {
            const Slot& x = a[i].slots[s];
            const Slot& y = b[i].slots[s];
            if (x.isText != y.isText || (x.isText ? x.text != y.text : x.value != y.value)) {
                return false;
            }
        }
    }
    return true;
}

std::string literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llXULL", static_cast<unsigned long long>(value));
    return text;
}

void writeFunction(std::ostream& out, std::size_t index, const std::vector<Call>& calls) {
    out << "void floor" << index << "() {\n";
    for (const Call& call : calls) {
        out << "    nativeInit(" << hex(call.hash) << ");\n";
        for (const Slot& slot : call.slots) {
            out << "    nativePush64("
                << (slot.isText ? "text(" + literal(slot.text) + ")" : hex(slot.value)) << ");\n";
        }
        out << "    nativeCall();\n";
    }
    out << "}\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: korvandel-floor-record OUTPUT.cpp\n";
        return 2;
    }
    std::ostringstream functions;
    std::ostringstream table;
    for (std::size_t i = 0; i < std::size(PAGE_CASES); ++i) {
        const PageCase& page = PAGE_CASES[i];
        openPage(page);
        // Two frames, so that the one written is the page's every frame.
        std::vector<Call> first, second;
        std::string error;
        if (!recordFrame(page, first, error) || !recordFrame(page, second, error)) {
            std::cerr << "korvandel-floor-record: " << page.name << ": " << error << "\n";
            return 1;
        }
        if (!sameFrame(first, second)) {
            std::cerr << "korvandel-floor-record: " << page.name
                      << ": two frames of the page differ\n";
            return 1;
        }
        writeFunction(functions, i, first);
        table << "    {" << literal(page.name) << ", floor" << i << ", " << first.size() << "},\n";
    }

    const std::filesystem::path output = argv[1];
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream out(partial);
        out << "// Written by korvandel-floor-record from one recorded frame of each page.\n"
               "#include \"floor_frames.h\"\n\n"
               "#include \"host/platform.h\"\n\n"
               "#include <cstdint>\n\n"
               "namespace {\n\n"
               "std::uint64_t text(const char* t) { return reinterpret_cast<std::uintptr_t>(t); "
               "}\n\n"
            << functions.str() << "}  // namespace\n\n"
            << "const FloorFrame FLOOR_FRAMES[] = {\n"
            << table.str() << "};\n\n"
            << "const std::size_t FLOOR_FRAME_COUNT = " << std::size(PAGE_CASES) << ";\n";
        if (!out.flush()) {
            std::cerr << "korvandel-floor-record: cannot write " << partial << "\n";
            return 1;
        }
    }
    std::filesystem::rename(partial, output);
    return 0;
}
