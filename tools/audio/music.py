"""Three background pieces, composed here as notes, written to MIDI, rendered with fluidsynth.

Each piece is: a tempo, a metre, a chord per bar (two chords split the bar), a melody, and an
arrangement that derives accompaniment, bass and percussion from the chords. The game plays one
piece after another without looping, so every piece closes with a cadence, a short ritardando
and a held tonic that rings out to silence.

Sections: notation helpers, arrangement patterns, the three pieces, rendering.
"""
import os
import random
import subprocess
import tempfile

import mido
import numpy as np

from audiolib import RATE, fade_edges, loudness, peak_dbfs, read_wav

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
MUSIC_LUFS = -24.0      # six dB under the effects, so taps and coins stay on top
PEAK_LIMIT_DBFS = -3.0
QUALITY = 3
TPQ = 480
DRUMS = 9

# --- notation ----------------------------------------------------------------------------------

_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'F#5' → 78 (C4 = 60)."""
    pc = _PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc + 12 * (int(rest) + 1)


_QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
              "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "6": (0, 4, 7, 9)}


def chord(symbol):
    """'F#m' → (root pitch class, intervals)."""
    root_len = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = note_number(symbol[:root_len] + "0") % 12
    return root, _QUALITIES[symbol[root_len:]]


def parse_melody(text, bar_units):
    """'C5:1 F5:2 | r:3 ...' → [(start, length, note or None)], in units; checks bar lengths."""
    events, position = [], 0.0
    for number, bar in enumerate(text.split("|"), start=1):
        bar_start = position
        for token in bar.split():
            name, _, length = token.partition(":")
            length = float(length or 1)
            events.append((position, length, None if name == "r" else note_number(name)))
            position += length
        if abs(position - bar_start - bar_units) > 1e-9:
            raise ValueError(f"melody bar {number} lasts {position - bar_start} units, not {bar_units}")
    return events


def bar_chords(symbols, bar_units):
    """'F | Dm | Gm C' → [(start, length, root, intervals)] per chord, in units."""
    out = []
    for index, bar in enumerate(symbols.split("|")):
        names = bar.split()
        share = bar_units / len(names)
        for k, name in enumerate(names):
            out.append((index * bar_units + k * share, share) + chord(name))
    return out


def voice(root, intervals, centre):
    """Chord tones each placed in the octave nearest to centre, low to high."""
    notes = []
    for interval in intervals:
        pc = (root + interval) % 12
        candidates = [pc + 12 * o for o in range(11)]
        notes.append(min(candidates, key=lambda n: abs(n - centre)))
    return sorted(notes)


def bass_note(root, low=40):
    """The root in the octave from `low` upwards; from E2 up, since phone speakers give
    little below 80 Hz and a lower bass would simply vanish."""
    return low + (root - low) % 12


# --- arrangement ------------------------------------------------------------------------------

class Piece:
    def __init__(self, name, bpm, numerator, denominator, unit_beats, bar_units, seed):
        self.name = name
        self.bpm = bpm
        self.signature = (numerator, denominator)
        self.unit_ticks = int(TPQ * unit_beats)
        self.bar_units = bar_units
        self.random = random.Random(seed)
        self.parts = {}        # part name → (channel, program, volume, pan, reverb, [events])
        self.velocity_scale = {}
        self.tempo_changes = []  # (unit, bpm)
        self.length_units = 0

    def part(self, name, channel, program, volume=100, pan=64, reverb=50, velocity_scale=1.0):
        """velocity_scale balances a whole part (mostly percussion) without retouching its notes."""
        self.parts[name] = (channel, program, volume, pan, reverb, [])
        self.velocity_scale[name] = velocity_scale

    def add(self, part, start, length, note, velocity):
        velocity = max(1, min(127, int(round(velocity * self.velocity_scale[part]))))
        self.parts[part][5].append((start, length, note, velocity))
        self.length_units = max(self.length_units, start + length)

    def humanise(self, velocity, spread=6):
        return velocity + self.random.uniform(-spread, spread)

    def melody(self, part, text, start_bar, velocity, transpose=0, accent_every=None):
        for start, length, note in parse_melody(text, self.bar_units):
            if note is None:
                continue
            v = velocity
            if accent_every and (start % accent_every) == 0:
                v += 8
            self.add(part, start_bar * self.bar_units + start, length * 0.95, note + transpose,
                     self.humanise(v, 4))

    def ritardando(self, from_bar, bars, to_bpm, steps=8):
        start = from_bar * self.bar_units
        for k in range(steps + 1):
            bpm = self.bpm + (to_bpm - self.bpm) * k / steps
            self.tempo_changes.append((start + bars * self.bar_units * k / steps, bpm))

    def to_midi(self, path, tail_seconds=5.0):
        mid = mido.MidiFile(type=1, ticks_per_beat=TPQ)
        conductor = mido.MidiTrack()
        mid.tracks.append(conductor)
        conductor.append(mido.MetaMessage("time_signature", numerator=self.signature[0],
                                          denominator=self.signature[1], time=0))
        changes = [(0, self.bpm)] + sorted(self.tempo_changes)
        last_tick = 0
        for unit, bpm in changes:
            tick = int(round(unit * self.unit_ticks))
            conductor.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(bpm),
                                              time=tick - last_tick))
            last_tick = tick
        final_bpm = changes[-1][1]
        end_tick = int(round(self.length_units * self.unit_ticks)) + int(tail_seconds * final_bpm / 60 * TPQ)
        for name, (channel, program, volume, pan, reverb, events) in sorted(self.parts.items()):
            track = mido.MidiTrack()
            mid.tracks.append(track)
            track.append(mido.MetaMessage("track_name", name=name, time=0))
            if channel != DRUMS:
                track.append(mido.Message("program_change", channel=channel, program=program, time=0))
            for control, value in ((7, volume), (10, pan), (91, reverb), (93, 0)):
                track.append(mido.Message("control_change", channel=channel, control=control,
                                          value=value, time=0))
            messages = []
            for start, length, note, velocity in events:
                on = int(round(start * self.unit_ticks))
                off = max(on + 1, int(round((start + length) * self.unit_ticks)))
                messages.append((on, 1, note, velocity))
                messages.append((off, 0, note, 0))
            now = 0
            for tick, is_on, note, velocity in sorted(messages):
                kind = "note_on" if is_on else "note_off"
                track.append(mido.Message(kind, channel=channel, note=note, velocity=velocity,
                                          time=tick - now))
                now = tick
            track.append(mido.MetaMessage("end_of_track", time=max(0, end_tick - now)))
        conductor.append(mido.MetaMessage("end_of_track", time=max(0, end_tick - last_tick)))
        mid.save(path)


def rolled_chord(piece, part, start, notes, length, velocity, spread=0.08):
    for k, note in enumerate(notes):
        piece.add(part, start + k * spread, length - k * spread, note, piece.humanise(velocity, 3))


# --- Fantasyland: a bouncy 6/8 fairy waltz, celesta over harp, music box in the reprise --------

def fantasyland():
    # Tempo in quarter notes: 93 is a dotted quarter of 62, so a bar of six eighths lasts 1.94 s.
    p = Piece("music_Fantasyland", bpm=93, numerator=6, denominator=8, unit_beats=0.5,
              bar_units=6, seed=11)
    p.part("celesta", 0, 8, volume=90, pan=56, reverb=60)
    p.part("musicbox", 1, 10, volume=102, pan=76, reverb=70)
    p.part("harp", 2, 46, volume=100, pan=80, reverb=60)
    p.part("pad", 3, 49, volume=66, pan=48, reverb=70)
    p.part("bass", 4, 32, volume=84, pan=64, reverb=30)
    p.part("perc", DRUMS, 0, volume=127, pan=70, reverb=40, velocity_scale=1.1)

    intro = "F | C7"
    a_chords = "F | Dm | Bb | C | F | Dm | Gm C | F"
    a2_chords = "F | Am | Bb | F | Gm | C | Bb C | F"
    b_chords = "Bb | C | Am | Dm | Gm | C | Am Dm | Gm C"
    coda = "Bb | C7 | F | F"
    a_melody = ("C5:1 F5:2 A5:1 G5:1 F5:1 | A5:3 D6:2 C6:1 | Bb5:2 A5:1 G5:2 F5:1 | G5:5 C5:1 |"
                "F5:2 A5:1 C6:2 A5:1 | D6:2 F6:1 E6:1 D6:1 C6:1 | Bb5:2 G5:1 E5:2 G5:1 | F5:4 r:2")
    a2_melody = ("C5:1 F5:2 A5:1 G5:1 F5:1 | E5:3 A5:2 C6:1 | D6:2 C6:1 Bb5:2 A5:1 | A5:3 F5:3 |"
                 "G5:2 Bb5:1 D6:2 Bb5:1 | C6:3 E5:2 G5:1 | D6:2 Bb5:1 C6:2 E5:1 | F5:4 r:2")
    b_melody = ("D6:2 C6:1 Bb5:2 D6:1 | C6:2 Bb5:1 A5:2 G5:1 | A5:2 C6:1 E6:2 C6:1 | D6:3 A5:3 |"
                "Bb5:2 A5:1 G5:2 Bb5:1 | C6:2 Bb5:1 A5:2 G5:1 | A5:2 C6:1 D6:2 A5:1 | Bb5:2 A5:1 G5:3")
    a3_melody = a_melody.rsplit("|", 1)[0] + "| F5:3 A5:2 C6:1"
    coda_melody = "D6:3 Bb5:2 D6:1 | C6:3 E5:2 G5:1 | F5:6 | r:6"

    chords = " | ".join([intro, a_chords, a2_chords, b_chords, a_chords, coda])
    sections = [(2, a_melody), (10, a2_melody), (18, b_melody), (26, a3_melody), (34, coda_melody)]
    for bar, text in sections:
        p.melody("celesta", text, bar, 88, accent_every=3)
    p.melody("musicbox", a3_melody, 26, 58, transpose=12)
    p.melody("musicbox", coda_melody, 34, 58, transpose=12)

    chord_list = bar_chords(chords, 6)
    last_bar = 37
    arpeggio = [0, 1, 2, 3, 2, 1]
    for start, length, root, intervals in chord_list:
        bar = int(start // 6)
        harp = voice(root, intervals[:3], 57)
        harp = harp + [harp[0] + 12]
        pad = voice(root, intervals, 65)
        if bar == last_bar:
            rolled_chord(p, "harp", start, [bass_note(root, 41)] + harp + [harp[1] + 12], 6, 60, 0.15)
            for note in pad:
                p.add("pad", start, 6, note, 40)
            p.add("bass", start, 6, bass_note(root, 40), 70)
            continue
        for k in range(int(length)):
            p.add("harp", start + k, 2, harp[arpeggio[(int(start) + k) % 6]],
                  p.humanise(56 if k % 3 == 0 else 44))
        for note in pad:
            p.add("pad", start, length, note, 34)
        fifth = bass_note(root, 40) + (7 if 7 in intervals else 0)
        if length >= 6:
            p.add("bass", start, 2.6, bass_note(root, 40), p.humanise(72, 3))
            p.add("bass", start + 3, 2.6, fifth, p.humanise(60, 3))
        else:
            p.add("bass", start, length * 0.9, bass_note(root, 40), p.humanise(68, 3))
    # Light percussion: a shaker lilt on the eighths, a triangle on every other downbeat.
    for bar in range(2, last_bar):
        for k in range(6):
            p.add("perc", bar * 6 + k, 0.5, 70, p.humanise(34 if k % 3 == 0 else 20, 3))
        if bar % 2 == 0:
            p.add("perc", bar * 6, 2, 81, 42)
    p.add("perc", last_bar * 6, 4, 81, 48)
    p.ritardando(35, 2, 93 * 0.72)
    return p


# --- Rainbow Forest: a marimba walk with strummed guitar, woodblocks and an ocarina bridge ------

def rainbow_forest():
    p = Piece("music_Rainbow_Forest", bpm=104, numerator=4, denominator=4, unit_beats=0.5,
              bar_units=8, seed=23)
    p.part("marimba", 0, 12, volume=100, pan=58, reverb=45)
    p.part("ocarina", 1, 79, volume=87, pan=74, reverb=60)
    p.part("guitar", 2, 24, volume=102, pan=84, reverb=45)
    p.part("pad", 3, 89, volume=95, pan=44, reverb=60)
    p.part("bass", 4, 32, volume=100, pan=64, reverb=25)
    p.part("perc", DRUMS, 0, volume=127, pan=60, reverb=35, velocity_scale=1.15)

    intro = "G | D"
    a_chords = "G | Em | C | D | G | Em | Am D | G"
    b_chords = "C | D | Bm | Em | Am | Bm | C | D7"
    coda = "C | D | G"
    a_melody = ("D5:1 G5:1 B5:1 G5:1 D6:2 B5:2 | E5:1 G5:1 B5:1 G5:1 E6:2 D6:2 |"
                "C6:1 B5:1 A5:1 G5:1 E5:2 G5:2 | A5:2 F#5:1 A5:1 D6:2 r:2 |"
                "D5:1 G5:1 B5:1 G5:1 D6:2 B5:2 | E6:1 D6:1 B5:1 G5:1 E5:2 G5:2 |"
                "A5:2 C6:2 F#5:2 A5:2 | G5:4 r:4")
    b_melody = ("E6:3 D6:1 C6:2 G5:2 | F#5:3 G5:1 A5:4 | B5:3 A5:1 F#5:2 D5:2 | G5:3 F#5:1 E5:4 |"
                "C6:3 B5:1 A5:2 E5:2 | D6:3 B5:1 F#5:2 B5:2 | E6:2 D6:2 C6:2 B5:2 | A5:2 C6:2 F#5:2 D5:2")
    a2_melody = a_melody.rsplit("|", 2)[0] + "| A5:2 C6:2 B5:1 A5:1 F#5:1 A5:1 | G5:4 D5:2 F#5:2"
    coda_melody = "E5:2 G5:2 C6:2 E6:2 | D6:2 C6:2 A5:2 F#5:2 | G5:8"

    chords = " | ".join([intro, a_chords, b_chords, a_chords, coda])
    for bar, text in [(2, a_melody), (10, b_melody), (18, a2_melody), (26, coda_melody)]:
        p.melody("marimba", text, bar, 96, accent_every=4)
    p.melody("ocarina", b_melody, 10, 64)

    last_bar = 28
    for start, length, root, intervals in bar_chords(chords, 8):
        bar = int(start // 8)
        strum = voice(root, intervals[:3], 62) + [voice(root, (0,), 67)[0]]
        strum = sorted(set(strum))
        root_low = bass_note(root, 40)
        if bar == last_bar:
            rolled_chord(p, "guitar", start, strum + [strum[0] + 12], 8, 62, 0.12)
            for note in voice(root, intervals, 64):
                p.add("pad", start, 8, note, 38)
            p.add("bass", start, 8, root_low, 72)
            continue
        for note in voice(root, intervals, 64):
            p.add("pad", start, length, note, 30)
        # Guitar on the off-beats, like a ukulele chop; a light upstroke before the next bar.
        for k in range(int(length)):
            position = int(start + k) % 8
            if position in (2, 6):
                rolled_chord(p, "guitar", start + k, strum, 1.4, 58, 0.04)
            elif position == 7 and bar % 2 == 1:
                rolled_chord(p, "guitar", start + k, strum[::-1][:3], 0.8, 40, 0.03)
        # Walking bass: root, fifth, octave, fifth in a full bar; root and fifth in a half bar.
        steps = [0, 7, 12, 7] if length >= 8 else [0, 7]
        for k, step in enumerate(steps):
            p.add("bass", start + 2 * k, 1.6, root_low + step, p.humanise(74 if k == 0 else 62, 3))
    # Forest percussion: woodblocks tick-tock, a shaker on the eighths, a soft kick on one.
    for bar in range(2, last_bar):
        base = bar * 8
        p.add("perc", base, 1, 35, 46)
        p.add("perc", base + 4, 1, 35, 34)
        for k in range(8):
            p.add("perc", base + k, 0.5, 70, p.humanise(24 if k % 2 == 0 else 17, 3))
        for k in (1, 3, 5, 7):
            p.add("perc", base + k, 0.5, 76, p.humanise(34, 4))
        for k in (0, 4):
            p.add("perc", base + k, 0.5, 77, p.humanise(40, 4))
    p.add("perc", last_bar * 8, 2, 77, 44)
    p.add("perc", last_bar * 8, 4, 81, 40)
    p.ritardando(26, 2, 104 * 0.75)
    return p


# --- Summer Shower: flute over pizzicato strings, glockenspiel raindrops, sun after the cloud ----

def summer_shower():
    p = Piece("music_Summer_Shower", bpm=116, numerator=4, denominator=4, unit_beats=0.5,
              bar_units=8, seed=37)
    p.part("flute", 0, 73, volume=88, pan=60, reverb=60)
    p.part("glock", 1, 9, volume=127, pan=84, reverb=70, velocity_scale=1.15)
    p.part("pizz", 2, 45, volume=112, pan=76, reverb=50)
    p.part("strings", 3, 48, volume=97, pan=44, reverb=70)
    p.part("bass", 4, 32, volume=104, pan=64, reverb=25)
    p.part("perc", DRUMS, 0, volume=127, pan=56, reverb=35, velocity_scale=1.25)

    intro = "D | A"
    a_chords = "D | A | Bm | G | D | G | Em A | D"
    a2_chords = "D | A | Bm | F#m | G | D | Em A | D"
    b_chords = "Bm | F#m | G | D | Em | Bm | Em | A7"
    coda = "G | A7 | D"
    a_melody = ("F#5:2 A5:2 D6:3 A5:1 | C#6:2 B5:1 A5:1 E5:4 | D6:2 C#6:1 B5:1 F#5:2 B5:2 |"
                "A5:3 G5:1 D5:4 | F#5:2 A5:2 D6:2 F#6:2 | E6:2 D6:1 B5:1 G5:4 |"
                "G5:2 B5:2 A5:2 C#6:2 | D6:6 r:2")
    a2_melody = ("F#5:2 A5:2 D6:3 A5:1 | C#6:2 B5:1 A5:1 E6:4 | D6:2 C#6:1 B5:1 F#5:4 |"
                 "A5:2 C#6:2 F#5:4 | G5:2 B5:2 D6:2 B5:2 | A5:2 F#5:1 A5:1 D6:4 |"
                 "B5:2 G5:2 E5:2 C#6:2 | D6:4 r:4")
    b_melody = ("B5:3 A5:1 F#5:2 D5:2 | C#6:3 B5:1 A5:2 F#5:2 | B5:3 A5:1 G5:2 D6:2 | A5:6 r:2 |"
                "G5:2 B5:2 E6:3 D6:1 | D6:2 C#6:1 B5:1 F#5:4 | G5:2 A5:2 B5:2 G5:2 |"
                "A5:2 C#6:2 E6:2 G5:2")
    a3_melody = a_melody.rsplit("|", 1)[0] + "| D6:4 A5:2 F#5:2"
    coda_melody = "B5:2 D6:2 G6:2 D6:2 | C#6:2 E6:2 A5:2 C#6:2 | D6:8"

    chords = " | ".join([intro, a_chords, a2_chords, b_chords, a_chords, coda])
    sections = [(2, a_melody), (10, a2_melody), (18, b_melody), (26, a3_melody), (34, coda_melody)]
    for bar, text in sections:
        p.melody("flute", text, bar, 84)
    p.melody("glock", a3_melody, 26, 44, transpose=12)

    last_bar = 36
    pattern = [0, 2, 1, 2, 0, 2, 1, 3]
    for start, length, root, intervals in bar_chords(chords, 8):
        bar = int(start // 8)
        tones = voice(root, intervals[:3], 64)
        tones = tones + [tones[0] + 12]
        root_low = bass_note(root, 40)
        if bar == last_bar:
            rolled_chord(p, "pizz", start, [root_low + 12] + tones, 2, 66, 0.1)
            for note in voice(root, intervals, 66):
                p.add("strings", start, 8, note, 40)
            p.add("bass", start, 6, root_low, 72)
            continue
        for k in range(int(length)):
            position = int(start + k) % 8
            p.add("pizz", start + k, 0.5, tones[pattern[position]],
                  p.humanise(64 if position % 4 == 0 else 50))
        if 18 <= bar < 26:  # the little cloud: warm held strings under the minor-key bridge
            for note in voice(root, intervals, 66):
                p.add("strings", start, length, note, 34)
        p.add("bass", start, 1.8, root_low, p.humanise(74, 3))
        if length >= 8:
            p.add("bass", start + 3, 0.9, root_low + 7, p.humanise(58, 3))
            p.add("bass", start + 4, 1.8, root_low + 7, p.humanise(66, 3))
            p.add("bass", start + 6, 0.9, root_low + 12, p.humanise(56, 3))
    # Raindrops: sparse high glockenspiel notes from the D pentatonic, in the intro and the bridge.
    drops = [note_number(n) for n in ("D6", "E6", "F#6", "A6", "B6", "D7", "E7", "F#7")]
    for bar in list(range(0, 2)) + list(range(18, 26)):
        for k in range(16):
            if p.random.random() < 0.22:
                p.add("glock", bar * 8 + k * 0.5, 0.5, p.random.choice(drops),
                      p.humanise(34, 6))
    # Light percussion: closed hi-hat eighths, tambourine on two and four, a soft kick.
    for bar in range(2, last_bar):
        base = bar * 8
        for k in range(8):
            p.add("perc", base + k, 0.5, 42, p.humanise(26 if k % 2 == 0 else 18, 3))
        for k in (2, 6):
            p.add("perc", base + k, 0.5, 54, p.humanise(30, 3))
        p.add("perc", base, 1, 35, 44)
        p.add("perc", base + 4, 1, 35, 32)
        if 18 <= bar < 26:  # rain on the roof
            for k in range(16):
                p.add("perc", base + k * 0.5, 0.25, 69, p.humanise(16, 4))
    p.add("perc", last_bar * 8, 4, 81, 40)
    p.ritardando(34, 2, 116 * 0.72)
    return p


PIECES = [fantasyland, rainbow_forest, summer_shower]


# --- rendering --------------------------------------------------------------------------------

def render(piece):
    """Float stereo samples of a piece, trimmed, faded out to silence and at MUSIC_LUFS."""
    with tempfile.TemporaryDirectory() as tmp:
        midi_path = os.path.join(tmp, piece.name + ".mid")
        wav_path = os.path.join(tmp, piece.name + ".wav")
        piece.to_midi(midi_path)
        # Fast file rendering on one core is sample-exact from run to run; float output keeps
        # the full range until we set the level ourselves.
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-F", wav_path, "-T", "wav",
                        "-O", "float", "-r", str(RATE), "-g", "0.6",
                        "-o", "synth.cpu-cores=1", "-o", "synth.polyphony=256",
                        SOUNDFONT, midi_path], check=True, stdout=subprocess.DEVNULL)
        x, rate = read_wav(wav_path)
    if rate != RATE:
        raise ValueError(f"fluidsynth rendered at {rate} Hz")
    level = np.max(np.abs(x), axis=1)
    audible = np.nonzero(level > 10 ** (-60 / 20) * level.max())[0]
    first = max(0, audible[0] - int(0.05 * RATE))
    last = min(len(x), audible[-1] + int(0.05 * RATE))
    # Pieces open on a downbeat at time zero; a short silent lead lets the fade-in stay inaudible.
    x = np.concatenate([np.zeros((int(0.05 * RATE) - (audible[0] - first), x.shape[1])), x[first:last]])
    x = fade_edges(x, 0.01, 2.0)
    x *= 10 ** ((MUSIC_LUFS - loudness(x)) / 20)
    if peak_dbfs(x) > PEAK_LIMIT_DBFS:
        raise ValueError(f"{piece.name}: peak {peak_dbfs(x):.2f} dBFS at {MUSIC_LUFS} LUFS")
    return x
