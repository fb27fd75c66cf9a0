// The calls from the web backend's C++ into the page's script (js/library.js), in plain types.
// Text goes across as UTF-16 code units with their count; colours as 0x00BBGGRR.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// The canvas: its size in device pixels, and what is drawn on it.
void tallyo_page_size_canvas(int width, int height);
void tallyo_page_fill_rect(int left, int top, int width, int height, std::uint32_t color);
void tallyo_page_text_centered(int left, int top, int width, int height, const char16_t* text, std::size_t length,
                               int pixelHeight, int bold, std::uint32_t color);
// The scale the page allows the board: 96 per device pixel of the page's least side ratio.
int tallyo_page_fitting_dpi(int designedWidth, int designedHeight);
// Schedules one paint on the page's next frame.
void tallyo_page_request_paint();
void tallyo_page_set_cursor(int hand);
void tallyo_page_set_title(const char16_t* text, std::size_t length);
void tallyo_page_set_timer(unsigned ms);
void tallyo_page_kill_timer();

// The accessible tree, whole: the window's name and description; each node as seven numbers (link
// or not, its name's start and length in `names`, left, top, width, height); the focused node or -1.
void tallyo_page_accessible_tree(const char16_t* name, std::size_t length, const char16_t* description,
                                 std::size_t descriptionLength, const char16_t* names,
                                 const std::int32_t* nodes, std::size_t count, int focused);

// Sound and shell.
void tallyo_page_play(const char* name, std::size_t length);
void tallyo_page_open_in_new_tab(const char* address);
void tallyo_page_show_error(const char16_t* title, std::size_t titleLength, const char16_t* message,
                            std::size_t messageLength);
void tallyo_page_say(const char16_t* text, std::size_t length);
}
