// The Windows calls the program makes: resources, sound and the shell. On Windows these are the
// system's own; elsewhere the declarations below are implemented by our platform code.
#pragma once

#ifdef _WIN32
// <windows.h> first: the other headers need its types, and sorted they would come before it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
// clang-format on
#else
#include <cstddef>
#include <cstdint>

using BOOL = int;
using INT = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPCWSTR = const wchar_t*;
using LPVOID = void*;
using HWND = void*;
using HGLOBAL = void*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HRSRC__;
using HRSRC = HRSRC__*;

#define WINAPI

constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_MEMORY = 0x0004;
constexpr DWORD SND_RESOURCE = 0x00040004;
constexpr INT SW_SHOWNORMAL = 1;

// A resource type or name can also be a small number, such as the standard type of raw data.
#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)))
#define RT_RCDATA MAKEINTRESOURCEW(10)

// The program's entry point, called by main() with this executable's module.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Resources built into this executable; a null module is the executable itself.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);
HMODULE GetModuleHandleW(LPCWSTR name);

// The sound service: asynchronous, one sound at a time, the newest stops the one playing.
BOOL sndPlaySoundA(LPCSTR sound, UINT flags);
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// Opens a document or address with the desktop's handler for it.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);
#endif
