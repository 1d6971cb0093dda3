"""Shared pieces of the audio generators: loudness meter, WAV in/out, Vorbis encoding.

Every output must come out byte-identical from run to run, so nothing here reads the clock,
and files are only replaced when their bytes change (a second build leaves git clean).
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
# Fixed Ogg stream serial: oggenc picks a random one otherwise, which changes every byte.
OGG_SERIAL = 20240601


# --- loudness --------------------------------------------------------------------------------
# K-weighted loudness after ITU-R BS.1770: a high shelf (+4 dB above ~1.7 kHz) and a high pass
# (~38 Hz), then gated mean square in overlapping blocks. Only the power spectrum matters for a
# mean square, so the two filters are applied as their magnitude response on an FFT of the whole
# clip; that needs no IIR routine and agrees with the time-domain filter to a few hundredths of a dB.

def _biquad_k_coefficients(rate):
    """The two K-weighting stages for a sample rate, derived from their analogue prototypes."""
    # High shelf stage.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    # High pass stage.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return (shelf_b, shelf_a), (hp_b, hp_a)


def _k_weight(x, rate):
    n = len(x)
    size = 1 << int(np.ceil(np.log2(max(n, 2))))
    spectrum = np.fft.rfft(x, size)
    z = np.exp(-1j * np.pi * np.arange(len(spectrum)) / (len(spectrum) - 1))
    response = np.ones(len(spectrum), dtype=complex)
    for b, a in _biquad_k_coefficients(rate):
        response *= (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    return np.fft.irfft(spectrum * np.abs(response), size)[:n]


def loudness(samples, rate=RATE, block_s=0.4):
    """Gated K-weighted loudness in LUFS of a (frames,) or (frames, channels) float array.

    block_s 0.4 is the broadcast integrated measure, right for music. Effects are shorter than
    or close to one such block, so they are measured with 0.1 s blocks over the sounding part.
    """
    x = np.asarray(samples, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    weighted = np.stack([_k_weight(x[:, c], rate) for c in range(x.shape[1])], axis=1)
    block = int(round(block_s * rate))
    hop = max(1, block // 4)
    if len(weighted) < block:
        weighted = np.pad(weighted, ((0, block - len(weighted)), (0, 0)))
    power = weighted ** 2
    cumulative = np.vstack([np.zeros((1, power.shape[1])), np.cumsum(power, axis=0)])
    starts = np.arange(0, len(power) - block + 1, hop)
    per_channel = (cumulative[starts + block] - cumulative[starts]) / block
    blocks = per_channel.sum(axis=1)  # channel weights are 1 for mono and stereo
    with np.errstate(divide="ignore"):
        block_lufs = -0.691 + 10 * np.log10(blocks)
    kept = blocks[block_lufs > -70.0]
    if len(kept) == 0:
        return float("-inf")
    relative_gate = -0.691 + 10 * np.log10(kept.mean()) - 10.0
    kept = blocks[block_lufs > max(-70.0, relative_gate)]
    return float(-0.691 + 10 * np.log10(kept.mean()))


def peak_dbfs(samples):
    p = float(np.max(np.abs(samples)))
    return 20 * np.log10(p) if p > 0 else float("-inf")


# --- files -----------------------------------------------------------------------------------

def read_wav(path):
    """16-bit or 32-bit-float WAV → float array (frames, channels), sample rate."""
    with open(path, "rb") as f:
        data = f.read()
    if data[20:22] == b"\x03\x00" or data[20:22] == b"\xfe\xff":  # float or extensible
        return _read_wav_chunks(data)
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
    if width != 2:
        raise ValueError(f"{path}: {8 * width}-bit samples are not read here")
    x = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
    return x.reshape(-1, channels), rate


def _read_wav_chunks(data):
    # Python's wave module refuses float WAV (what fluidsynth writes with -O float).
    pos, fmt, payload = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], "little")
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = body
        elif cid == b"data":
            payload = body
        pos += 8 + size + (size & 1)
    channels = int.from_bytes(fmt[2:4], "little")
    rate = int.from_bytes(fmt[4:8], "little")
    bits = int.from_bytes(fmt[14:16], "little")
    if bits == 32:
        x = np.frombuffer(payload, dtype="<f4").astype(np.float64)
    elif bits == 64:
        x = np.frombuffer(payload, dtype="<f8").astype(np.float64)
    else:
        raise ValueError(f"float WAV with {bits}-bit samples")
    return x.reshape(-1, channels), rate


def write_wav16(path, samples, rate=RATE):
    x = np.asarray(samples, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def encode_ogg(samples, quality, rate=RATE):
    """Vorbis bytes of a float clip; same input, same bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        ogg = os.path.join(tmp, "out.ogg")
        write_wav16(wav, samples, rate)
        subprocess.run(["oggenc", "--quiet", "--serial", str(OGG_SERIAL), "-q", str(quality),
                        "-o", ogg, wav], check=True)
        with open(ogg, "rb") as f:
            return f.read()


def decode_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "--quiet", "-o", wav, path], check=True)
        return read_wav(wav)


def write_if_changed(path, data):
    """Write only when the bytes differ, so an unchanged build touches no file. True if written."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def fade_edges(x, fade_in_s=0.004, fade_out_s=0.03, rate=RATE):
    """Raised-cosine ramps at both ends: a clip that starts or stops on a non-zero sample clicks."""
    x = np.array(x, dtype=np.float64)
    n_in, n_out = int(fade_in_s * rate), int(fade_out_s * rate)
    if n_in:
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n_in))
        x[:n_in] *= ramp if x.ndim == 1 else ramp[:, None]
    if n_out:
        ramp = 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, n_out))
        x[-n_out:] *= ramp if x.ndim == 1 else ramp[:, None]
    return x
