// Keyboard, timing, console, exit, random numbers and decimal conversion.
#include "kit/services.h"

#include "platform/pc.h"

bool key_hit() {
    return pc_kbhit();
}

uint8_t key_read() {
    return pc_getch();
}

uint8_t key_upper(uint8_t c) {
    // Only ASCII a to z change, 97 becoming 65; control codes, digits and codes above 127 pass
    // through.
    return c >= 97 && c <= 122 ? static_cast<uint8_t>(c - 32) : c;
}

void wait_ms(uint16_t ms) {
    pc_delay(ms);
}

void con_print(const char* text) {
    pc_cputs(text);
}

void con_clear() {
    pc_clrscr();
}

void end_program(int status) {
    pc_exit(status);
}

namespace {

uint32_t random_state = 0;
bool random_seeded = false;

} // namespace

void random_seed() {
    random_state = pc_seed_source();
    random_seeded = true;
}

int16_t random_next() {
    // A first draw without an earlier random_seed seeds itself here.
    if (!random_seeded) random_seed();
    // A 32-bit linear congruential step; its top 15 bits are uniform over the full period.
    random_state = random_state * 1103515245u + 12345u;
    // Bits 16 to 30 are returned, so the int16_t is never negative.
    return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}

int16_t text_to_number(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r') s++;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // Unsigned 16-bit accumulation wraps instead of overflowing on long digit strings.
    uint16_t v = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        v = static_cast<uint16_t>(v * 10u + static_cast<unsigned>(*s - '0'));
    // Negating modulo 65536 keeps the lowest value: "-32768" gives v = 32768, which stays 32768
    // and reads back as -32768.
    if (negative) v = static_cast<uint16_t>(0u - v);
    return static_cast<int16_t>(v);
}

void number_to_text_u32(uint32_t v, char* buf) {
    char digits[10];
    int n = 0;
    // Digits come out lowest first and are written back in reverse; testing after the body makes 0
    // print as one digit.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *buf++ = digits[--n];
    *buf = '\0';
}

void number_to_text(int16_t v, char* buf) {
    if (v < 0) {
        *buf++ = '-';
        // -32768 becomes 32768, which int16_t cannot hold, so the negation is done in 32 bits.
        number_to_text_u32(static_cast<uint32_t>(-static_cast<int32_t>(v)), buf);
    } else {
        number_to_text_u32(static_cast<uint32_t>(v), buf);
    }
}
