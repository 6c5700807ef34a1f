/*
 * Shows a three-button message box made from the place's question and the window title, then turns
 * the id of the pressed button into a CloseAnswer.
 */
#include "platform/sdl/sdl_close.h"

#include <cstdio>
#include <string>

CloseAnswer sdl_ask_close(void* context, const char* place) {
    const std::string message = close_question(place);
    // Enter keeps the work, Escape goes back: neither key loses anything.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Save to recovery file and quit"},
        {0, 1, "Quit without saving"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Go back"},
    };
    // The box holds bare pointers into title and message, so both strings must outlive the
    // SDL_ShowMessageBox call.
    const std::string title = "Unsaved changes - " + window_title();
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        static_cast<SDL_Window*>(context),
        title.c_str(),
        message.c_str(),
        SDL_arraysize(buttons),
        buttons,
        nullptr,
    };
    int hit = -1;
    if (SDL_ShowMessageBox(&box, &hit) != 0) {
        std::fprintf(stderr, "tegel: cannot ask before closing (%s); keeping the work\n",
                     SDL_GetError());
        return CloseAnswer::Keep;
    }
    // The cases are the ids given in buttons, so the two must change together; a box closed
    // without a button gives -1 and falls to default.
    switch (hit) {
    case 1:
        return CloseAnswer::Discard;
    case 2:
        return CloseAnswer::Back;
    case 0:
        return CloseAnswer::Keep;
    default: // the box's own close button
        return CloseAnswer::Back;
    }
}
