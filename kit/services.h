// Keyboard, timing, console, exit, random and decimal services the programs rely on.
#pragma once

#include <cstdint>

bool key_hit();
uint8_t key_read();
uint8_t key_upper(uint8_t c);
void wait_ms(uint16_t ms);
void con_print(const char* text);
void con_clear();
[[noreturn]] void end_program(int status);

// Seeded once from the clock (TEGEL_SEED fixes it); draws are uniform in 0..32767.
void random_seed();
int16_t random_next();

// Leading blanks, an optional sign, digits; stops at the first other character; 16 bits kept.
int16_t text_to_number(const char* s);
// Signed 16-bit or unsigned 32-bit decimal, no leading zeros. buf holds at least 12 bytes.
void number_to_text(int16_t v, char* buf);
void number_to_text_u32(uint32_t v, char* buf);
