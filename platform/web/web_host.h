// The page's side of the web backend (web_host.js): events, canvas, sound, the message line.
#pragma once

#include <cstdint>

extern "C" {

// What tegel_web_take delivers, four numbers an event.
enum WebEvent {
    WEB_MOVE = 1,   // x, y: canvas pixels
    WEB_DOWN = 2,   // button bit (1 left, 2 right, 4 middle), x, y
    WEB_UP = 3,     // button bit, x, y
    WEB_KEY = 4,    // scan code (USB usage, as SDL's), modifier bits (SDL's), repeat
    WEB_KEY_UP = 5, // scan code, modifier bits
    WEB_SIZE = 6,   // canvas width, height in pixels
    WEB_BLUR = 7,   // the page lost the focus: buttons and keys are up
    WEB_QUIT = 8,   // the page ends the program
    WEB_WHEEL = 9,  // wheel notches: to the right, towards the user
};

// Connects the page's canvas and events. 0 when there is no page (e.g. under node).
int tegel_web_open();
void tegel_web_close();
// Moves up to max waiting events into out (4 ints each); returns how many.
int tegel_web_take(int32_t* out, int max);
// Gives the page its turn for up to ms milliseconds; an event ends it early.
void tegel_web_sleep(int ms);
// The 320x200 RGBA picture to draw at the next display refresh, of which only the n areas
// (x, y, w, h: 4 ints each) changed; and where in the canvas the picture goes.
void tegel_web_show(const uint8_t* rgba, const int32_t* areas, int n);
void tegel_web_view(int x, int y, int w, int h);
// hz > 0 sounds a square wave, 0 stops it.
void tegel_web_tone(int hz);
void tegel_web_fullscreen();
// Offers the picture as it is on screen as a PNG download.
void tegel_web_screenshot();
// A line about a file action, for the line under the picture.
void tegel_web_message(const char* text);
// The page's title while the program runs ("KAVEL - /tegel").
void tegel_web_title(const char* text);
// Asks the page's question before the program is stopped with unsaved work: 0 keep it in
// the recovery file and quit, 1 quit without it, 2 go back. Waits for the answer (ASYNCIFY).
int tegel_web_ask(const char* text);
// Whether standard output is a terminal: only under node, when its stdout is one.
int tegel_web_stdout_is_terminal();
}
