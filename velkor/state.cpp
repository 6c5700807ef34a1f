// The walk test's global state, with its values at program load.
#include "velkor/velkor.h"

namespace velkor {

uint16_t SBX = 6, SBY = 10, SCX = 262, SCY = 162;
int16_t XPOS = 0, YPOS = 0;

uint16_t MX_SIZE = 0, MY_SIZE = 0, MAP_SIZE = 0;
uint16_t* MAP_BUFFER = nullptr;
uint16_t M_HEADER[2];

uint16_t TX_SIZE = 0, TY_SIZE = 0, COUNT = 0, TILE_SIZE = 0;
uint8_t* TILE_BUFFER = nullptr;
uint16_t T_HEADER[3];

uint16_t tt = 0, rr = 0, mm = 0, nn = 0;

uint8_t* page[2] = {nullptr, nullptr};
uint8_t* pattern[PATTERNS];
uint16_t pattern_len[PATTERNS];
int16_t head[HEADS][2];
int16_t info[SLOTS][4];

uint8_t scan[KEY_CODES];
uint8_t asci[KEY_CODES];
uint8_t press_key = 0;
KeyIsr old_func = nullptr;

} // namespace velkor
