// The seam between the system and whatever runs it.
//
// Everything the system needs from outside itself is declared here and only
// here: the eight functions of the script hook, and the Windows functions
// it uses (the tick clock, the settings file's readers and writer, and the
// shell).
// On Windows they come from <windows.h> and from the import of
// "ScriptHookV.dll"; elsewhere a stand-in host provides the same C symbols.
// No other file of the system knows which platform it is built for.
#pragma once

#include <cstdint>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>
#else
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using BOOL = int;
using UINT = unsigned int;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;
using HINSTANCE = struct HINSTANCE__*;
using HWND = struct HWND__*;
#define WINAPI
#endif

using ScriptFunction = void (*)();
using KeyboardHandler = void (*)(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended,
                                 BOOL isWithAlt, BOOL wasDownBefore, BOOL isUpNow);

// The script hook. The import names the real "ScriptHookV.dll" exports are
// bound to these C names at link time, so the system calls plain functions.
// On Windows they are marked as imported, so that each call reads the
// import slot itself rather than going through a jump stub; the stand-in
// "ScriptHookV.dll" defines them and marks them as its exports instead.
#if defined(_WIN32) && defined(KORVANDEL_BUILDING_SCRIPT_HOOK)
#define SCRIPT_HOOK_API __declspec(dllexport)
#elif defined(_WIN32)
#define SCRIPT_HOOK_API __declspec(dllimport)
#else
#define SCRIPT_HOOK_API
#endif
extern "C" {
SCRIPT_HOOK_API void scriptRegister(HINSTANCE module, ScriptFunction script);
SCRIPT_HOOK_API void scriptUnregister(ScriptFunction script);
SCRIPT_HOOK_API void keyboardHandlerRegister(KeyboardHandler handler);
SCRIPT_HOOK_API void keyboardHandlerUnregister(KeyboardHandler handler);
SCRIPT_HOOK_API void scriptWait(DWORD milliseconds);
SCRIPT_HOOK_API void nativeInit(std::uint64_t hash);
SCRIPT_HOOK_API void nativePush64(std::uint64_t value);
SCRIPT_HOOK_API std::uint64_t* nativeCall();
}

#ifndef _WIN32
// What Windows' own KERNEL32 and SHELL32 give the DLL.
extern "C" {
DWORD GetTickCount();
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand);
}
constexpr int SW_SHOW = 5;
#endif

// The DLL entry. Windows calls it by itself; a stand-in host finds it by name.
#ifdef _WIN32
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
#else
extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE module,
                                                                      DWORD reason,
                                                                      LPVOID reserved);
#endif
