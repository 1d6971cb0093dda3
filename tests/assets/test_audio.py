"""Checks of the built sound clips, on the decoded files as the game will play them."""
import os
import sys
import unittest

import numpy as np

ROOT = os.environ.get("DRESSUP_ROOT") or os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "audio"))
import audiolib  # noqa: E402  (the loudness meter; checked against reference tones below)

SOUNDS = os.path.join(ROOT, "assets", "Resources", "Sounds")
EFFECTS = ["btn_1", "drag_Start", "wear", "purchase_2", "panel_Appear", "miss", "fanfare", "coin_Shower"] + \
          [f"Coin_{i}" for i in range(1, 14)]
MUSIC = ["music_Fantasyland", "music_Rainbow_Forest", "music_Summer_Shower"]
CHIMES = ["wear", "purchase_2", "fanfare", "coin_Shower"] + [f"Coin_{i}" for i in range(1, 14)]
# Sounds a child hears over and over (every strip opening, every miss): soft, with almost no
# energy in the hiss band.
SOFT = ["panel_Appear", "miss"]
SOFT_MAX_SHARE_ABOVE_4K = 0.02
AUDIO_EXTENSIONS = {".ogg", ".wav", ".mp3", ".aif", ".aiff", ".flac", ".m4a", ".opus"}

PEAK_LIMIT_DBFS = -1.0     # generators aim at -3; the codec may overshoot a little
LOUDNESS_TOLERANCE_LU = 1.0
MUSIC_BELOW_EFFECTS_LU = 3.0


def db(x):
    return 20 * np.log10(max(float(np.max(np.abs(x))), 1e-12))


_cache = {}


def clip(name):
    if name not in _cache:
        path = os.path.join(SOUNDS, "NonLanguage", name + ".ogg")
        _cache[name] = audiolib.decode_ogg(path)
    return _cache[name]


def effect_loudness(name):
    x, rate = clip(name)
    return audiolib.loudness(x, rate, block_s=0.1)


def music_loudness(name):
    x, rate = clip(name)
    return audiolib.loudness(x, rate, block_s=0.4)


class LoudnessMeterTest(unittest.TestCase):
    """The meter itself, against the reference readings of K-weighted loudness."""

    def test_reference_tones(self):
        t = np.arange(3 * 44100) / 44100
        sine = np.sin(2 * np.pi * 997 * t)
        cases = [
            ("full-scale 997 Hz, mono", sine, -3.01),
            ("full-scale 997 Hz, both channels", np.stack([sine, sine], axis=1), 0.0),
            ("997 Hz at -20 dB", 0.1 * sine, -23.01),
            ("10 kHz, lifted by the shelf", np.sin(2 * np.pi * 10000 * t), 0.34),
            ("100 Hz, lowered by the high pass", np.sin(2 * np.pi * 100 * t), -4.83),
        ]
        for label, signal, expected in cases:
            with self.subTest(label):
                self.assertAlmostEqual(audiolib.loudness(signal), expected, delta=0.05)

    def test_silence_around_a_sound_is_gated_out(self):
        # Only the blocks straddling the sound's edges may pull the reading down a little.
        t = np.arange(44100) / 44100
        tone = 0.1 * np.sin(2 * np.pi * 997 * t)
        padded = np.concatenate([np.zeros(44100 * 2), tone, np.zeros(44100 * 2)])
        self.assertAlmostEqual(audiolib.loudness(padded, block_s=0.1), -23.01, delta=0.4)


class EffectClipTest(unittest.TestCase):
    def test_effects_decode_short_mono_or_stereo_at_44100(self):
        for name in EFFECTS:
            with self.subTest(name):
                x, rate = clip(name)
                self.assertEqual(rate, 44100)
                self.assertIn(x.shape[1], (1, 2))
                self.assertGreater(len(x) / rate, 0.05)
                self.assertLess(len(x) / rate, 1.5)

    def test_peaks_stay_below_full_scale(self):
        for name in EFFECTS + MUSIC:
            with self.subTest(name):
                self.assertLess(db(clip(name)[0]), PEAK_LIMIT_DBFS)

    def test_effects_share_one_loudness(self):
        levels = {name: effect_loudness(name) for name in EFFECTS}
        middle = float(np.median(list(levels.values())))
        for name, level in levels.items():
            with self.subTest(name, loudness=round(level, 2)):
                self.assertLess(abs(level - middle), LOUDNESS_TOLERANCE_LU)

    def test_edges_are_silent_so_nothing_clicks(self):
        cases = [(name, 0.002, -30.0, 0.005, -40.0) for name in EFFECTS]
        for name, head_s, head_db, tail_s, tail_db in cases:
            with self.subTest(name):
                x, rate = clip(name)
                self.assertLess(db(x[:int(head_s * rate)]), head_db)
                self.assertLess(db(x[-int(tail_s * rate):]), tail_db)

    def test_chimes_ring_out_before_the_clip_ends(self):
        # A bell cut while it still rings sounds chopped off, even behind a short fade.
        for name in CHIMES:
            with self.subTest(name):
                x, rate = clip(name)
                tail = x[-int(0.1 * rate):]
                self.assertLess(db(tail) - db(x), -40.0)

    def test_no_clip_carries_a_dc_offset(self):
        # An offset wastes headroom and thumps when the sound starts or stops.
        for name in EFFECTS + MUSIC:
            with self.subTest(name):
                x, _ = clip(name)
                self.assertLess(float(np.max(np.abs(x.mean(axis=0)))), 0.0005)

    def test_soft_sounds_do_not_hiss(self):
        for name in SOFT:
            with self.subTest(name):
                x, rate = clip(name)
                mono = x.mean(axis=1)
                power = np.abs(np.fft.rfft(mono)) ** 2
                freqs = np.fft.rfftfreq(len(mono), 1 / rate)
                share = float(power[freqs > 4000].sum() / power.sum())
                self.assertLess(share, SOFT_MAX_SHARE_ABOVE_4K)

    def test_the_thirteen_coins_are_distinct_chimes(self):
        pitches = []
        for i in range(1, 14):
            x, rate = clip(f"Coin_{i}")
            mono = x.mean(axis=1)
            spectrum = np.abs(np.fft.rfft(mono * np.hanning(len(mono))))
            pitches.append(np.argmax(spectrum) * rate / len(mono))
        for a in range(13):
            for b in range(a + 1, 13):
                with self.subTest(coins=(a + 1, b + 1)):
                    self.assertGreater(abs(np.log2(pitches[a] / pitches[b])), 0.05)


class MusicClipTest(unittest.TestCase):
    def test_music_is_long_stereo_at_44100(self):
        for name in MUSIC:
            with self.subTest(name):
                x, rate = clip(name)
                self.assertEqual(rate, 44100)
                self.assertEqual(x.shape[1], 2)
                self.assertGreaterEqual(len(x) / rate, 60.0)
                # Really stereo: the two channels differ.
                self.assertGreater(np.max(np.abs(x[:, 0] - x[:, 1])), 0.01)

    def test_pieces_share_a_loudness_under_the_effects(self):
        effects = float(np.median([effect_loudness(n) for n in EFFECTS]))
        levels = {name: music_loudness(name) for name in MUSIC}
        middle = float(np.median(list(levels.values())))
        for name, level in levels.items():
            with self.subTest(name, loudness=round(level, 2), effects=round(effects, 2)):
                self.assertLess(abs(level - middle), LOUDNESS_TOLERANCE_LU)
                self.assertLess(level, effects - MUSIC_BELOW_EFFECTS_LU)

    def test_pieces_loop_without_a_seam(self):
        # Played again, the last sample runs into the first as any two neighbours do ...
        for name in MUSIC:
            with self.subTest(name):
                x, _ = clip(name)
                steps = np.abs(np.diff(x, axis=0))
                seam = np.abs(x[0] - x[-1])
                self.assertLess(float(np.max(seam)), float(np.percentile(steps, 99.9)))

    def test_pieces_have_no_lull_or_quiet_intro_at_the_loop_point(self):
        # ... and the groove goes on through it: no silent gap, no thin intro after it.
        for name in MUSIC:
            with self.subTest(name):
                x, rate = clip(name)
                body = np.sqrt(np.mean(x ** 2))
                for label, part in (("last 2 s", x[-2 * rate:]), ("first 4 s", x[:4 * rate])):
                    level = 20 * np.log10(np.sqrt(np.mean(part ** 2)) / body)
                    self.assertGreater(level, -4.0, label)

    def test_loop_edges_are_quiet_enough_to_change_track(self):
        # The rotation starts another track right after one ends: both edges stay small.
        for name in MUSIC:
            with self.subTest(name):
                x, rate = clip(name)
                self.assertLess(db(x[:int(0.001 * rate)]), -20.0)
                self.assertLess(db(x[-int(0.001 * rate):]), -20.0)


class VoicedFolderTest(unittest.TestCase):
    def test_russian_voice_folder_exists_and_holds_no_clip(self):
        folder = os.path.join(SOUNDS, "Multilanguage", "Russian")
        self.assertTrue(os.path.isdir(folder))
        clips = [f for _, _, files in os.walk(folder) for f in files
                 if os.path.splitext(f)[1].lower() in AUDIO_EXTENSIONS]
        self.assertEqual(clips, [], "clips here would replace effects for every player")


if __name__ == "__main__":
    unittest.main()
