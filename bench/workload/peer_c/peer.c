/* The workload in plain C on SDL2's software renderer (SDL_image, SDL_mixer), for the
 * side-by-side figure. Usage: workload_peer_c ASSETS_DIR [--screenshot FILE] [--frames N]
 * (the screenshot is of the last frame drawn; a shorter run gives the picture at that frame). */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define W 1280
#define H 720
#define FRAMES 1200

/* Wall clock, because START_NS, taken outside this program, is compared with it; frame times use
   the monotonic clock, which clock adjustments do not set back. */
static long long wall_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
static double mono_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
/* Compares instead of subtracting: a difference of 0.3 ms cast to int would be 0 and count as
   equal. */
static int cmp_double(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}
typedef struct { float y; int i; } Key;
/* Equal y falls back to the index, since qsort promises no order for ties and the drawing order
   must repeat from run to run. */
static int cmp_key(const void *a, const void *b) {
    const Key *x = a, *y = b;
    if (x->y != y->y) return x->y < y->y ? -1 : 1;
    return x->i - y->i;
}
static SDL_Texture *load(SDL_Renderer *r, const char *dir, const char *name) {
    char path[1024];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    SDL_Surface *s = IMG_Load(path);
    if (!s) { fprintf(stderr, "%s: %s\n", path, IMG_GetError()); exit(1); }
    SDL_Texture *t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

int main(int argc, char **argv) {
    const char *usage = "usage: workload_peer_c ASSETS_DIR [--screenshot FILE] [--frames N]\n";
    if (argc < 2) { fputs(usage, stderr); return 2; }
    const char *dir = argv[1];
    const char *shot = NULL;
    int frames = FRAMES;
    for (int a = 2; a < argc; a++) {
        if (!strcmp(argv[a], "--screenshot") && a + 1 < argc) shot = argv[++a];
        else if (!strcmp(argv[a], "--frames") && a + 1 < argc && atoi(argv[a + 1]) >= 1 && atoi(argv[a + 1]) <= FRAMES)
            frames = atoi(argv[++a]);
        else { fputs(usage, stderr); return 2; }
    }
    const char *env = getenv("START_NS");
    long long start = env ? atoll(env) : wall_ns();
    /* The final 0 leaves a driver already set in the environment alone. SDL reads the variable
       when audio starts, so this comes before SDL_Init. */
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_AUDIO);
    Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    SDL_Surface *target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer *r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture *items[64], *bg[3], *chr;
    char name[64];
    for (int i = 0; i < 64; i++) { snprintf(name, sizeof name, "items/item_%02d.png", i); items[i] = load(r, dir, name); }
    for (int i = 0; i < 3; i++) { snprintf(name, sizeof name, "bg/bg_%d.png", i); bg[i] = load(r, dir, name); }
    chr = load(r, dir, "character.png");
    Mix_Chunk *sfx[20];
    char path[1024];
    for (int i = 0; i < 20; i++) { snprintf(path, sizeof path, "%s/sfx/sfx_%02d.wav", dir, i); sfx[i] = Mix_LoadWAV(path); }
    snprintf(path, sizeof path, "%s/music/music.ogg", dir);
    Mix_Music *music = Mix_LoadMUS(path);
    if (music) Mix_PlayMusic(music, -1);

    float px[64], py[64], tx[64], ty[64], hx[64], hy[64], sx[8], sy[8];
    int occ[8];
    /* Columns stand 52 apart and rows 84 apart: item 10 is in column 2, row 1, at (144, 144).
       Home, position and target start equal, so an item rests until it is picked. */
    for (int i = 0; i < 64; i++) { hx[i] = px[i] = tx[i] = 40 + (i % 8) * 52; hy[i] = py[i] = ty[i] = 60 + (i / 8) * 84; }
    for (int k = 0; k < 8; k++) { sx[k] = 540 + (k % 2) * 200; sy[k] = 110 + (k / 2) * 166; occ[k] = -1; }
    float ptrx = 640, ptry = 360, prx = 0, pry = 0, drx = 0, dry = 0, angle = 0;
    int held = -1, pick = 0;
    long long hits = 0;
    const float dt = 1.0f / 60;
    static double ms[FRAMES];
    double startup = 0;
    Key order[64];
    for (int f = 0; f < frames; f++) {
        double t0 = mono_ms();
        if (f % 30 == 0) {
            /* The pick number is also the item index: 1200 frames give picks 0 to 39, within the
               64 items. */
            int n = f / 30, i = n;
            held = i; pick = f; prx = ptrx = px[i]; pry = ptry = py[i];
            /* Picks 4, 9, 14 and so on aim 150 to the right, beyond the slot's half-width of 64,
               so they miss; the others land 18 and 12 off centre, inside it. */
            drx = sx[i % 8] + (n % 5 == 4 ? 150 : 18); dry = sy[i % 8] + (n % 5 == 4 ? 0 : 12);
            Mix_PlayChannel(-1, sfx[(2 * n) % 20], 0);
        }
        if (held >= 0) {
            int k = f - pick;
            if (k >= 1 && k <= 20) {
                /* Straight line from press to drop point. Item 0 goes from (40, 60) to (558, 122),
                   so at k = 10 it is at (299, 91). At k = 0, the pick frame, the drag moves
                   nothing. */
                ptrx = prx + (drx - prx) * k / 20; ptry = pry + (dry - pry) * k / 20;
                px[held] = ptrx; py[held] = ptry;
                if (k == 20) {
                    int s = held % 8, n = pick / 30;
                    if (fabsf(ptrx - sx[s]) < 64 && fabsf(ptry - sy[s]) < 64) {
                        tx[held] = sx[s]; ty[held] = sy[s];
                        /* A later item takes the slot over: item 8 dropped in slot 0 sends item 0
                           gliding home. This must run before occ[s] is overwritten. */
                        if (occ[s] >= 0 && occ[s] != held) { tx[occ[s]] = hx[occ[s]]; ty[occ[s]] = hy[occ[s]]; }
                        occ[s] = held;
                    } else { tx[held] = hx[held]; ty[held] = hy[held]; }
                    held = -1;
                    Mix_PlayChannel(-1, sfx[(2 * n + 1) % 20], 0);
                }
            }
        }
        /* At 60 frames a second this is 1/12: a gap of 120 shrinks to 110 in one frame. The cap at
           1 stops an overshoot with a long dt. */
        float a = 5 * dt < 1 ? 5 * dt : 1;
        for (int i = 0; i < 64; i++)
            if (i != held) { px[i] += (tx[i] - px[i]) * a; py[i] += (ty[i] - py[i]) * a; }
        /* Strict box tests after the glide, around 64-pixel items and 128-pixel slots; the held
           item lies under the pointer and counts too. */
        for (int i = 0; i < 64; i++) if (fabsf(ptrx - px[i]) < 32 && fabsf(ptry - py[i]) < 32) hits++;
        for (int k = 0; k < 8; k++) if (fabsf(ptrx - sx[k]) < 64 && fabsf(ptry - sy[k]) < 64) hits++;
        for (int i = 0; i < 64; i++) { order[i].y = py[i]; order[i].i = i; }
        /* Sorted by rising y, items lower on the screen are drawn later and cover those above. */
        qsort(order, 64, sizeof order[0], cmp_key);
        SDL_RenderCopy(r, bg[(f / 400) % 3], NULL, NULL);
        SDL_Rect cr = {640 - 160, 360 - 320, 320, 640};
        SDL_RenderCopy(r, chr, NULL, &cr);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        for (int k = 0; k < 8; k++) { SDL_Rect o = {(int)sx[k] - 64, (int)sy[k] - 64, 128, 128}; SDL_RenderDrawRect(r, &o); }
        for (int j = 0; j < 64; j++) {
            int i = order[j].i;
            SDL_Rect d = {(int)lroundf(px[i]) - 32, (int)lroundf(py[i]) - 32, 64, 64};
            SDL_RenderCopy(r, items[i], NULL, &d);
        }
        angle += 1.5f;
        SDL_Rect b = {1150 - 64, 130 - 64, 128, 128};
        SDL_RenderCopyEx(r, items[63], NULL, &b, angle, NULL, SDL_FLIP_NONE);
        SDL_RenderPresent(r);
        ms[f] = mono_ms() - t0;
        if (f == 0) startup = (wall_ns() - start) / 1e6;
    }
    double total = (wall_ns() - start) / 1e9, sum = 0, chk = 0;
    /* Saved after the total is taken, so writing the PNG adds nothing to the figures. */
    if (shot) IMG_SavePNG(target, shot);
    for (int f = 0; f < frames; f++) sum += ms[f];
    /* Sorted for the 99th percentile: with 1200 frames ceil(1188) - 1 picks index 1187, and a
       single frame gives index 0. */
    qsort(ms, frames, sizeof ms[0], cmp_double);
    for (int i = 0; i < 64; i++) chk += px[i] + py[i];
    printf("{\"startup_ms\": %.3f, \"frame_ms_mean\": %.4f, \"frame_ms_p99\": %.4f, \"total_s\": %.3f, \"frames\": %d, "
           "\"hits\": %lld, \"checksum\": %.1f}\n", startup, sum / frames, ms[(int)ceil(0.99 * frames) - 1], total, frames,
           hits, chk);
    /* After the figures: released so a leak checker hears only of real leaks. */
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music) Mix_FreeMusic(music);
    for (int i = 0; i < 20; i++) if (sfx[i]) Mix_FreeChunk(sfx[i]);
    /* Textures go before their renderer, and the renderer before the surface it draws to. */
    for (int i = 0; i < 64; i++) SDL_DestroyTexture(items[i]);
    for (int i = 0; i < 3; i++) SDL_DestroyTexture(bg[i]);
    SDL_DestroyTexture(chr);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
