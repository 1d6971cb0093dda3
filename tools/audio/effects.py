"""Interface sound effects, synthesised: soft sine-based tones, no harsh edges.

All effects are normalised to one loudness (EFFECT_LUFS, 0.1 s gated blocks) and kept under
PEAK_LIMIT_DBFS. Each clip is long enough for its tone to ring out, and its last stretch fades
smoothly, so nothing stops while still ringing and no clip clicks when it starts or ends.
"""
import numpy as np

from audiolib import RATE, fade_edges, loudness, peak_dbfs

EFFECT_LUFS = -18.0
PEAK_LIMIT_DBFS = -3.0
QUALITY = 4


def _t(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def _env(t, attack, decay):
    """Fast smooth attack then exponential decay (decay = time constant in seconds)."""
    a = np.clip(t / attack, 0, 1)
    a = 0.5 - 0.5 * np.cos(np.pi * a)
    return a * np.exp(-np.maximum(t - attack, 0) / decay)


def _glide(t, f_start, f_end, glide_s):
    """Phase of a sine whose frequency moves exponentially from f_start to f_end, then holds."""
    ratio = np.log(f_end / f_start)
    k = np.clip(t / glide_s, 0, 1)
    freq = f_start * np.exp(ratio * k)
    return 2 * np.pi * np.cumsum(freq) / RATE


def _bell(t, f, decay, partials=((1.0, 1.0), (2.0, 0.25), (3.0, 0.06)), attack=0.003):
    """A soft chime: harmonic partials (a warm, glockenspiel-like tone), higher ones fading faster."""
    out = np.zeros_like(t)
    for ratio, amp in partials:
        out += amp * np.sin(2 * np.pi * f * ratio * t) * _env(t, attack, decay / ratio ** 0.7)
    return out


def _place(buffer, sound, at_s):
    start = int(at_s * RATE)
    end = min(len(buffer), start + len(sound))
    buffer[start:end] += sound[:end - start]
    return buffer


def _svf_noise(seconds, cutoff_hz, q, seed):
    """Noise through a state-variable band-pass whose centre follows cutoff_hz (an array)."""
    rng = np.random.default_rng(seed)
    noise = rng.standard_normal(int(seconds * RATE))
    low = band = 0.0
    damping = 1.0 / q
    out = np.empty_like(noise)
    coefficients = 2 * np.sin(np.pi * np.minimum(cutoff_hz, RATE / 6) / RATE)
    for i, x in enumerate(noise):
        f = coefficients[i]
        low += f * band
        high = x - low - damping * band
        band += f * high
        out[i] = band
    return out


def btn_1():
    # A round wooden "pop": a short sine dropping in pitch, with a touch of octave for body.
    t = _t(0.3)
    phase = _glide(t, 1050, 620, 0.035)
    tone = np.sin(phase) + 0.18 * np.sin(2 * phase)
    return tone * _env(t, 0.002, 0.045)


def drag_Start():
    # A light upward "bloop" as the item leaves its place.
    t = _t(0.34)
    phase = _glide(t, 420, 980, 0.09)
    tone = np.sin(phase) + 0.12 * np.sin(2 * phase)
    return tone * _env(t, 0.006, 0.06)


def wear():
    # "It fits!": a quick rising major arpeggio (G5 B5 D6) landing on G6, chime tone.
    length = 1.4
    out = np.zeros(int(length * RATE))
    notes = [(783.99, 0.00, 0.9), (987.77, 0.07, 0.9), (1174.66, 0.14, 0.95), (1567.98, 0.21, 1.0)]
    for f, at, amp in notes:
        out = _place(out, amp * _bell(_t(length - at), f, 0.24 if f < 1500 else 0.32), at)
    # A soft low fifth under the top note keeps it warm rather than tinny.
    out = _place(out, 0.35 * _bell(_t(length - 0.21), 392.0, 0.26), 0.21)
    return out


def purchase_2():
    # Cash-register sparkle: a soft "cha" of filtered noise, a two-bell "ching", then glints.
    length = 1.45
    out = np.zeros(int(length * RATE))
    cha_t = _t(0.12)
    cha = _svf_noise(0.12, np.full(len(cha_t), 3800.0), 2.5, seed=2)
    out = _place(out, 0.22 * cha * _env(cha_t, 0.004, 0.03), 0.0)
    bell_partials = ((1.0, 1.0), (2.0, 0.3), (3.0, 0.08), (4.2, 0.04))
    out = _place(out, 0.8 * _bell(_t(length - 0.05), 1318.51, 0.28, bell_partials), 0.05)  # E6
    out = _place(out, 0.9 * _bell(_t(length - 0.13), 1760.0, 0.3, bell_partials), 0.13)   # A6
    for i, f in enumerate([2093.0, 2349.3, 2637.0, 3136.0, 3520.0]):             # C7 .. A7 glints
        out = _place(out, 0.16 * _bell(_t(0.5), f, 0.1, ((1.0, 1.0),)), 0.25 + 0.06 * i)
    return out


def panel_Appear():
    # A soft whoosh: band-passed noise swelling while its centre sweeps up, then falling away.
    length = 0.5
    t = _t(length)
    centre = 500 * np.exp(np.log(2600 / 500) * np.clip(t / 0.32, 0, 1))
    noise = _svf_noise(length, centre, 1.6, seed=5)
    swell = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 2.2
    return noise * swell


def shutter():
    # A toy camera's "click-clack": two short bursts of bright band-passed noise (the shutter
    # opening and closing), each with a small wooden tick under it, then a soft chime for the
    # photo kept.
    length = 0.6
    out = np.zeros(int(length * RATE))
    for at, centre, seed in ((0.0, 4200.0, 11), (0.075, 3000.0, 12)):
        burst_t = _t(0.05)
        burst = _svf_noise(0.05, np.full(len(burst_t), centre), 3.0, seed=seed)
        out = _place(out, 0.3 * burst * _env(burst_t, 0.002, 0.015), at)
        tick_t = _t(0.06)
        out = _place(out, 0.35 * np.sin(_glide(tick_t, 900, 500, 0.02)) * _env(tick_t, 0.002, 0.02), at)
    out = _place(out, 0.6 * _bell(_t(length - 0.16), 1567.98, 0.2), 0.16)
    return out


# Thirteen coins: one chime family on a rising major pentatonic, so any random pick sounds
# pleasant after any other. Each coin is a quick pair of notes a fourth apart ("ding-ding").
COIN_STEPS = [0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28]
COIN_BASE_HZ = 440.0  # A4: the top coin stays under 3 kHz, bright but not shrill


def coin(index):
    f = COIN_BASE_HZ * 2 ** (COIN_STEPS[index - 1] / 12)
    upper = f * 2 ** (5 / 12)
    decay = 0.32 * (COIN_BASE_HZ / f) ** 0.25
    length = 1.1
    out = np.zeros(int(length * RATE))
    partials = ((1.0, 1.0), (2.0, 0.2), (3.0, 0.05))
    out = _place(out, 0.7 * _bell(_t(length), f, decay * 0.6, partials), 0.0)
    out = _place(out, 1.0 * _bell(_t(length - 0.07), upper, decay, partials), 0.07)
    return out


def all_effects():
    effects = {
        "btn_1": btn_1(),
        "drag_Start": drag_Start(),
        "wear": wear(),
        "purchase_2": purchase_2(),
        "panel_Appear": panel_Appear(),
        "shutter": shutter(),
    }
    for i in range(1, 14):
        effects[f"Coin_{i}"] = coin(i)
    return effects


def finish(x):
    """Fade, bring to the shared loudness, and confirm the peak stays under the limit."""
    # A few silent milliseconds in front keep the encoder's pre-echo of the attack out of the
    # very first samples; players cannot hear a 3 ms delay.
    # The last 30 % fade on a raised cosine: with the tone's own decay it rings out to silence.
    ring_out = max(0.04, 0.3 * len(x) / RATE)
    x = np.concatenate([np.zeros(int(0.003 * RATE)), fade_edges(x, 0.004, ring_out)])
    x *= 10 ** ((EFFECT_LUFS - loudness(x, block_s=0.1)) / 20)
    if peak_dbfs(x) > PEAK_LIMIT_DBFS:
        raise ValueError(f"peak {peak_dbfs(x):.2f} dBFS at {EFFECT_LUFS} LUFS; lower EFFECT_LUFS")
    return x
