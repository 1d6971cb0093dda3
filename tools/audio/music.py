"""Three background pieces, composed here as notes, written to MIDI, rendered with fluidsynth.

Each piece is: a tempo, a metre, a chord per bar (two chords split the bar), a melody, and an
arrangement that derives accompaniment, bass and percussion from the chords. The three differ in
metre, mode, feel and instruments, and each is one cycle that loops without a seam: the groove
starts on the first beat (no intro), the last bar turns around to the first chord, and the
rendered cycle carries its own reverb tail into its start (see `render`).

Sections: notation helpers, arrangement patterns, the three pieces, rendering.
"""
import os
import random
import subprocess
import tempfile

import mido
import numpy as np

from audiolib import RATE, loudness, peak_dbfs, read_wav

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
        self.length_units = 0
        self.cycle_bars = 0
        self.swing = 0.0       # units an off-beat eighth is delayed by (a shuffle feel)

    def part(self, name, channel, program, volume=100, pan=64, reverb=50, velocity_scale=1.0):
        """velocity_scale balances a whole part (mostly percussion) without retouching its notes."""
        self.parts[name] = (channel, program, volume, pan, reverb, [])
        self.velocity_scale[name] = velocity_scale

    def add(self, part, start, length, note, velocity):
        if self.swing and abs(start % 2 - 1) < 1e-9:
            start += self.swing
            length = max(0.2, length - self.swing)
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

    def cycle_units(self):
        return self.cycle_bars * self.bar_units

    def to_midi(self, path, tail_seconds=6.0):
        """The piece's cycle once, then time for its last notes and the reverb to ring out."""
        # A note held over the last bar line sounds on into the next cycle's first bar.
        if self.length_units > self.cycle_units() + self.bar_units:
            raise ValueError(f"{self.name}: notes run past the {self.cycle_bars}-bar cycle")
        mid = mido.MidiFile(type=1, ticks_per_beat=TPQ)
        conductor = mido.MidiTrack()
        mid.tracks.append(conductor)
        conductor.append(mido.MetaMessage("time_signature", numerator=self.signature[0],
                                          denominator=self.signature[1], time=0))
        conductor.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.bpm), time=0))
        cycle_ticks = int(round(self.cycle_units() * self.unit_ticks))
        end_tick = cycle_ticks + int(tail_seconds * self.bpm / 60 * TPQ)
        for name, (channel, program, volume, pan, reverb, events) in sorted(self.parts.items()):
            track = mido.MidiTrack()
            mid.tracks.append(track)
            track.append(mido.MetaMessage("track_name", name=name, time=0))
            # On the drum channel a program picks the kit (0 standard, 40 brushes).
            if channel != DRUMS or program:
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
        conductor.append(mido.MetaMessage("end_of_track", time=end_tick))
        mid.save(path)


def rolled_chord(piece, part, start, notes, length, velocity, spread=0.08):
    for k, note in enumerate(notes):
        piece.add(part, start + k * spread, length - k * spread, note, piece.humanise(velocity, 3))


def chord_tones(root, intervals, centre, count=3):
    tones = voice(root, intervals[:count], centre)
    return tones + [tones[0] + 12]


# --- Fantasyland: a 6/8 fairy waltz in F major, AABA; celesta and music box over harp ----------
# No drum pulse at all: the harp's rocking eighths carry the lilt, a triangle marks the bars.

def fantasyland():
    # Tempo in quarter notes: 93 is a dotted quarter of 62, so a bar of six eighths lasts 1.94 s.
    p = Piece("music_Fantasyland", bpm=93, numerator=6, denominator=8, unit_beats=0.5,
              bar_units=6, seed=11)
    p.part("celesta", 0, 8, volume=90, pan=56, reverb=60)
    p.part("musicbox", 1, 10, volume=102, pan=76, reverb=70)
    p.part("harp", 2, 46, volume=100, pan=80, reverb=60)
    p.part("pad", 3, 49, volume=66, pan=48, reverb=70)
    p.part("bass", 4, 32, volume=84, pan=64, reverb=30)
    p.part("perc", DRUMS, 0, volume=127, pan=70, reverb=50)
    p.cycle_bars = 32

    a_chords = "F | Dm | Bb | C | F | Dm | Gm C | F"
    a2_chords = "F | Am | Bb | F | Gm | C | Bb C | F"
    b_chords = "Bb | C | Am | Dm | Gm | C | Am Dm | Gm C"
    a3_chords = "F | Dm | Bb | C | F | Dm | Gm C | F C7"
    a_melody = ("C5:1 F5:2 A5:1 G5:1 F5:1 | A5:3 D6:2 C6:1 | Bb5:2 A5:1 G5:2 F5:1 | G5:5 C5:1 |"
                "F5:2 A5:1 C6:2 A5:1 | D6:2 F6:1 E6:1 D6:1 C6:1 | Bb5:2 G5:1 E5:2 G5:1 | F5:4 r:2")
    a2_melody = ("C5:1 F5:2 A5:1 G5:1 F5:1 | E5:3 A5:2 C6:1 | D6:2 C6:1 Bb5:2 A5:1 | A5:3 F5:3 |"
                 "G5:2 Bb5:1 D6:2 Bb5:1 | C6:3 E5:2 G5:1 | D6:2 Bb5:1 C6:2 E5:1 | F5:4 r:2")
    b_melody = ("D6:2 C6:1 Bb5:2 D6:1 | C6:2 Bb5:1 A5:2 G5:1 | A5:2 C6:1 E6:2 C6:1 | D6:3 A5:3 |"
                "Bb5:2 A5:1 G5:2 Bb5:1 | C6:2 Bb5:1 A5:2 G5:1 | A5:2 C6:1 D6:2 A5:1 | Bb5:2 A5:1 G5:3")
    # The last bar turns back to the first one's C5 pickup, so the loop has no seam.
    a3_melody = a_melody.rsplit("|", 1)[0] + "| F5:3 G5:2 E5:1"

    p.melody("celesta", a_melody, 0, 88, accent_every=3)
    p.melody("celesta", a2_melody, 8, 84, accent_every=3)
    p.melody("musicbox", a2_melody, 8, 50, transpose=12)
    p.melody("musicbox", b_melody, 16, 70)       # the bridge: the music box alone sings
    p.melody("celesta", a3_melody, 24, 90, accent_every=3)
    p.melody("musicbox", a3_melody, 24, 56, transpose=12)

    chords = " | ".join([a_chords, a2_chords, b_chords, a3_chords])
    arpeggio = [0, 1, 2, 3, 2, 1]
    for start, length, root, intervals in bar_chords(chords, 6):
        bar = int(start // 6)
        harp = chord_tones(root, intervals, 57)
        for k in range(int(length)):
            p.add("harp", start + k, 2, harp[arpeggio[(int(start) + k) % 6]],
                  p.humanise(56 if k % 3 == 0 else 44))
        if bar >= 16:   # pad from the bridge on
            for note in voice(root, intervals, 65):
                p.add("pad", start, length, note, 34)
        fifth = bass_note(root, 40) + (7 if 7 in intervals else 0)
        if length >= 6:
            p.add("bass", start, 2.6, bass_note(root, 40), p.humanise(72, 3))
            p.add("bass", start + 3, 2.6, fifth, p.humanise(60, 3))
        else:
            p.add("bass", start, length * 0.9, bass_note(root, 40), p.humanise(68, 3))
    # A triangle on each bar, a muted one answering in the second half.
    for bar in range(p.cycle_bars):
        p.add("perc", bar * 6, 2, 81, p.humanise(40 if bar % 2 == 0 else 30, 3))
        if bar >= 8:
            p.add("perc", bar * 6 + 3, 1, 80, p.humanise(24, 3))
    return p


# --- Rainbow Forest: a walk in A minor, straight 4/4 on hand drums; kalimba, pan flute, marimba --
# Form A B A' C: the pan flute's tune, a marimba answer, the tune again, and a four-bar
# marimba sequence that falls back to the start. The groove is a 3+3+2 tresillo, no hi-hat.

def rainbow_forest():
    p = Piece("music_Rainbow_Forest", bpm=100, numerator=4, denominator=4, unit_beats=0.5,
              bar_units=8, seed=23)
    p.part("flute", 0, 75, volume=92, pan=70, reverb=60)
    p.part("marimba", 1, 12, volume=104, pan=52, reverb=45)
    p.part("kalimba", 2, 108, volume=96, pan=84, reverb=50)
    p.part("pad", 3, 89, volume=80, pan=44, reverb=60)
    p.part("bass", 4, 32, volume=100, pan=64, reverb=25)
    p.part("perc", DRUMS, 0, volume=127, pan=60, reverb=35, velocity_scale=1.1)
    p.cycle_bars = 28

    a_chords = "Am | F | G | Em | Am | F | Dm E | Am"
    b_chords = "F | G | C | Am | Dm | Em | F G | E"
    c_chords = "Am | G | F | E7"
    a_melody = ("E5:2 A5:2 C6:3 B5:1 | A5:2 F5:2 C5:4 | D5:2 G5:2 B5:3 A5:1 | G5:2 E5:2 B4:4 |"
                "E5:2 A5:2 C6:2 E6:2 | D6:3 C6:1 A5:4 | F5:2 A5:2 G#5:2 B5:2 | A5:6 r:2")
    a2_melody = a_melody.rsplit("|", 2)[0] + "| F5:2 A5:2 B5:2 G#5:2 | A5:4 E5:2 C5:2"
    b_melody = ("C6:3 A5:1 F5:2 A5:2 | B5:3 G5:1 D5:2 G5:2 | E6:3 D6:1 C6:2 G5:2 | A5:4 E5:4 |"
                "F5:2 A5:2 D6:3 C6:1 | B5:2 G5:2 E5:4 | A5:2 C6:2 B5:2 D6:2 | B5:4 G#5:2 E5:2")
    c_melody = ("A4:1 C5:1 E5:1 A5:1 G5:2 E5:2 | G4:1 B4:1 D5:1 G5:1 F5:2 D5:2 |"
                "F4:1 A4:1 C5:1 F5:1 E5:2 C5:2 | E4:1 G#4:1 B4:1 E5:1 D5:2 B4:2")
    p.melody("flute", a_melody, 0, 84)
    p.melody("marimba", b_melody, 8, 92, accent_every=4)
    p.melody("flute", a2_melody, 16, 88)
    p.melody("marimba", a2_melody, 16, 54, transpose=-12)
    p.melody("marimba", c_melody, 24, 96, accent_every=4)

    chords = " | ".join([a_chords, b_chords, a_chords, c_chords])
    pattern = [0, 2, 1, 2, 0, 3, 1, 2]
    for start, length, root, intervals in bar_chords(chords, 8):
        tones = chord_tones(root, intervals, 67)
        root_low = bass_note(root, 40)
        for k in range(int(length)):
            position = int(start + k) % 8
            p.add("kalimba", start + k, 1.2, tones[pattern[position]],
                  p.humanise(58 if position in (0, 3, 6) else 40))
        for note in voice(root, intervals, 62):
            p.add("pad", start, length, note, 28)
        # Tresillo bass: one, the and of two, four.
        for at, hold, step in ((0, 2.6, 0), (3, 2.6, 0), (6, 1.6, 7)):
            if at < length:
                p.add("bass", start + at, min(hold, length - at), root_low + step,
                      p.humanise(76 if at == 0 else 64, 3))
    # Hand drums: low conga on the tresillo, open high conga between, bongos from the answer on.
    for bar in range(p.cycle_bars):
        base = bar * 8
        for k in (0, 3, 6):
            p.add("perc", base + k, 1, 64, p.humanise(52 if k == 0 else 44, 3))
        for k in (2, 5):
            p.add("perc", base + k, 1, 63, p.humanise(34, 3))
        p.add("perc", base + 7, 0.5, 62, p.humanise(28, 3))
        if bar >= 8:
            for k in (1, 4):
                p.add("perc", base + k, 0.5, 60, p.humanise(26, 3))
        if bar >= 24:   # claves tap out the sequence
            for k in (0, 3, 6):
                p.add("perc", base + k, 0.5, 75, p.humanise(34, 3))
    return p


# --- Summer Shower: a swinging verse and chorus in D major; flute, pizzicato, brushes ----------
# Form A B A' B: the verse on pizzicato "oom-chick", a chorus with strings, raindrops of
# glockenspiel in the verses. The eighths swing (long-short) and the drums are brushes on a ride.

def summer_shower():
    p = Piece("music_Summer_Shower", bpm=120, numerator=4, denominator=4, unit_beats=0.5,
              bar_units=8, seed=37)
    p.part("flute", 0, 73, volume=88, pan=60, reverb=60)
    p.part("glock", 1, 9, volume=120, pan=84, reverb=70)
    p.part("pizz", 2, 45, volume=112, pan=76, reverb=50)
    p.part("strings", 3, 48, volume=92, pan=44, reverb=70)
    p.part("bass", 4, 32, volume=104, pan=64, reverb=25)
    p.part("clarinet", 5, 71, volume=84, pan=40, reverb=55)
    p.part("perc", DRUMS, 40, volume=127, pan=56, reverb=35, velocity_scale=1.2)
    p.cycle_bars = 32
    p.swing = 1 / 3

    a_chords = "D | Bm | G | A | D | Bm | Em A | D"
    b_chords = "G | A | F#m | Bm | G | A | D Bm | Em A7"
    a_melody = ("F#5:2 A5:2 D6:3 A5:1 | B5:2 F#5:2 D5:4 | G5:2 B5:2 D6:2 B5:2 | A5:3 G5:1 E5:4 |"
                "F#5:2 A5:2 D6:2 F#6:2 | E6:2 D6:1 B5:1 F#5:4 | G5:2 B5:2 A5:2 C#6:2 | D6:6 r:2")
    a2_melody = a_melody.rsplit("|", 1)[0] + "| D6:4 A5:2 F#5:2"
    b_melody = ("B5:1 B5:1 B5:1 A5:1 G5:2 B5:2 | C#6:1 C#6:1 C#6:1 B5:1 A5:2 E5:2 |"
                "A5:1 A5:1 A5:1 G#5:1 F#5:2 C#6:2 | D6:4 B5:4 | B5:1 B5:1 B5:1 A5:1 G5:2 D6:2 |"
                "C#6:1 C#6:1 C#6:1 D6:1 E6:2 C#6:2 | D6:2 A5:2 B5:2 F#5:2 | G5:2 E5:2 C#5:2 E5:2")
    b_counter = ("D5:8 | E5:8 | C#5:8 | D5:8 | D5:8 | E5:8 | F#5:4 D5:4 | E5:4 C#5:4")
    p.melody("flute", a_melody, 0, 84)
    p.melody("flute", b_melody, 8, 88)
    p.melody("clarinet", b_counter, 8, 56, transpose=-12)
    p.melody("clarinet", a2_melody, 16, 70, transpose=-12)
    p.melody("flute", b_melody, 24, 90)
    p.melody("glock", b_melody, 24, 40, transpose=12)
    p.melody("clarinet", b_counter, 24, 58, transpose=-12)

    chords = " | ".join([a_chords, b_chords, a_chords, b_chords])
    for start, length, root, intervals in bar_chords(chords, 8):
        bar = int(start // 8)
        tones = voice(root, intervals, 64)
        root_low = bass_note(root, 40)
        chorus = 8 <= bar < 16 or bar >= 24
        # Oom-chick: bass on one and three, a pizzicato chord on two and four, a swung pickup.
        for at in range(0, int(length), 2):
            beat = int(start + at) % 8
            if beat in (0, 4):
                step = 0 if beat == 0 or length < 8 else 7
                p.add("bass", start + at, 1.6, root_low + step, p.humanise(74 if beat == 0 else 64, 3))
            else:
                for note in tones:
                    p.add("pizz", start + at, 0.8, note, p.humanise(54, 3))
                if beat == 6:
                    p.add("pizz", start + at + 1, 0.6, tones[-1], p.humanise(40, 3))
        if chorus:
            for note in voice(root, intervals, 66):
                p.add("strings", start, length, note, 30)
    # Raindrops: sparse high glockenspiel notes from the D pentatonic in the verses.
    drops = [note_number(n) for n in ("D6", "E6", "F#6", "A6", "B6", "D7", "E7", "F#7")]
    for bar in list(range(0, 8)) + list(range(16, 24)):
        for k in range(8):
            if p.random.random() < 0.3:
                p.add("glock", bar * 8 + k, 1, p.random.choice(drops), p.humanise(34, 6))
    # Brushes: ride on the beats with the swung skip before two and four, snare on two and four.
    for bar in range(p.cycle_bars):
        base = bar * 8
        for k in (0, 2, 4, 6):
            p.add("perc", base + k, 1, 51, p.humanise(38 if k in (2, 6) else 30, 3))
        for k in (1, 5):
            p.add("perc", base + k, 0.5, 51, p.humanise(24, 3))
        for k in (2, 6):
            p.add("perc", base + k, 1, 38, p.humanise(40, 3))
        p.add("perc", base, 1, 36, p.humanise(44, 3))
        if bar % 4 == 3:
            p.add("perc", base + 7, 0.5, 38, p.humanise(30, 3))
    return p


PIECES = [fantasyland, rainbow_forest, summer_shower]


# --- rendering --------------------------------------------------------------------------------

def _remove_dc(x, below_hz=20.0):
    """High pass on a periodic signal: drop the spectrum under below_hz (a soft 10 Hz ramp).

    Done on the whole cycle's spectrum, so the loop stays seamless (a filter with a start-up
    would leave a step where the file wraps round). The lowest bass note (E2) is 82 Hz."""
    spectrum = np.fft.rfft(x, axis=0)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    gain = np.clip((freqs - (below_hz - 10)) / 10, 0, 1)
    return np.fft.irfft(spectrum * gain[:, None], len(x), axis=0)


def render(piece):
    """Float stereo samples of one seamless cycle of a piece, at MUSIC_LUFS.

    The cycle is rendered once with its ring-out, and the ring-out is added back onto the
    cycle's start: a synthesiser's voices and reverb add up, so that is exactly what the start
    sounds like when the cycle follows itself, and the wrap point has no seam."""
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
    seconds_per_tick = mido.bpm2tempo(piece.bpm) / 1e6 / TPQ
    cycle = int(round(piece.cycle_units() * piece.unit_ticks * seconds_per_tick * RATE))
    loop = x[:cycle].copy()
    for at in range(cycle, len(x), cycle):
        tail = x[at:at + cycle]
        loop[:len(tail)] += tail
    # Start the file just before the first downbeat, at the quietest sample, where only tails
    # sound: a player that jumps from this file's end to another file's start meets two quiet edges.
    lead = int(0.03 * RATE)
    window = loop[cycle - lead:cycle - int(0.002 * RATE)]
    start = cycle - lead + int(np.argmin(np.max(np.abs(window), axis=1)))
    x = _remove_dc(np.roll(loop, cycle - start, axis=0))
    x *= 10 ** ((MUSIC_LUFS - loudness(x)) / 20)
    if peak_dbfs(x) > PEAK_LIMIT_DBFS:
        raise ValueError(f"{piece.name}: peak {peak_dbfs(x):.2f} dBFS at {MUSIC_LUFS} LUFS")
    return x
