// The map editor's global state, with its values at program load.
#include "dorne/dorne.h"

namespace dorne {

uint16_t MX_SIZE = 100, MY_SIZE = 100;
// Counts cells, not bytes; init_map_buffer recomputes it from the sides, 100 * 100 = 10000 at
// start-up, so the sides must be set before that call.
uint16_t MAP_SIZE = 0;
std::vector<uint16_t> MAP_BUFFER;
uint16_t M_HEADER[2] = {0, 0};
int16_t XPOS = 0, YPOS = 0;
uint16_t tt = 0, rr = 0;
uint16_t mm = 0, nn = 0;
uint16_t bx1 = 0, bx2 = 0, by1 = 0, by2 = 0;
uint16_t kx = 0, ky = 0;
int16_t XPP = 0, YPP = 0;

uint16_t TX_SIZE = 16, TY_SIZE = 16;
uint16_t COUNT = 0;
uint16_t TILE_SIZE = 0;
std::vector<uint8_t> TILE_BUFFER;
uint16_t T_HEADER[3] = {0, 0, 0};
int16_t num = 0;
uint16_t aa = 0, bb = 0;
uint16_t cc = 0, dd = 0;
uint16_t tx1 = 0, tx2 = 0, ty1 = 0, ty2 = 0;
uint16_t TILE_NUM = 0;
uint16_t BACKUP_TILE = 0;
int16_t IS_X = 0, IS_Y = 0;
uint16_t XT = 0, YT = 0;
int16_t sta = 0, IZ = 0;

// The pointer position at the last read-out; information(0) returns early while it is unchanged.
uint16_t fx = 0, fy = 0;
int16_t PL = 0;
uint8_t data[768] = {};
std::FILE* file = nullptr;

} // namespace dorne
