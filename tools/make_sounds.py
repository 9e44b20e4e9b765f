#!/usr/bin/python3
"""Makes every sound and music loop of the game from code, deterministically.

Run from anywhere with Debian's python3 and python3-numpy: it writes WAV files (mono, 16-bit, 32 kHz)
under assets/Resources/Sounds. The outputs are committed, so building the game does not need this tool.

Everything is built from sine partials with smooth envelopes and from noise shaped in the frequency
domain, so nothing buzzes. Loops are rendered round a circle (a note's tail wraps to the start, noise is
filtered as one period), so they repeat without a click. Levels: effects peak at about -7 dBFS, loops
and music well below, so that the mixer's sum of several sounds stays under -1 dBFS and the music sits
under the effects.
"""
import os
import wave

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources", "Sounds")
RATE = 32000

# Peak levels (linear, before the scene's volumes).
EFFECT_PEAK = 0.45
SOFT_PEAK = 0.3
LOOP_PEAK = 0.22
MUSIC_PEAK = 0.3


def write(name, samples, peak):
    samples = np.asarray(samples, dtype=np.float64)
    top = np.max(np.abs(samples))
    if top > 0:
        samples = samples * (peak / top)
    pcm = np.round(samples * 32767).astype("<i2").tobytes()
    os.makedirs(ROOT, exist_ok=True)
    with wave.open(os.path.join(ROOT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)


def times(seconds):
    return np.arange(int(round(RATE * seconds))) / RATE


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def envelope(n, attack, release, hold=None):
    """A smooth attack (raised cosine) and release over n samples; hold: sustain length in seconds."""
    env = np.ones(n)
    a = max(1, int(RATE * attack))
    r = max(1, int(RATE * release))
    a = min(a, n)
    env[:a] = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    start = n - r if hold is None else min(n - r, a + int(RATE * hold))
    start = max(start, 0)
    tail = np.arange(n - start)
    env[start:] *= 0.5 + 0.5 * np.cos(np.pi * np.minimum(tail / r, 1))
    return env


def bell(freq, seconds, decay=3.0, brightness=0.5):
    """A struck bell or glockenspiel: a few inharmonic partials, the high ones dying first."""
    t = times(seconds)
    out = np.zeros_like(t)
    for ratio, gain, speed in ((1.0, 1.0, 1.0), (2.0, 0.35 * brightness, 1.8), (2.76, 0.5 * brightness, 2.6),
                               (5.4, 0.2 * brightness, 4.0)):
        if freq * ratio < RATE / 2.2:
            out += gain * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-decay * speed * t)
    return out * envelope(len(t), 0.002, 0.02)


def epiano(freq, seconds, decay=1.6):
    """A soft electric piano: two-operator FM whose index falls as the note dies."""
    t = times(seconds)
    index = 1.2 * np.exp(-5 * t)
    tone = np.sin(2 * np.pi * freq * t + index * np.sin(2 * np.pi * freq * t))
    tone += 0.15 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-4 * t)
    return tone * np.exp(-decay * t) * envelope(len(t), 0.004, 0.08)


def marimba(freq, seconds):
    t = times(seconds)
    tone = np.sin(2 * np.pi * freq * t) * np.exp(-5 * t)
    tone += 0.3 * np.sin(2 * np.pi * 4 * freq * t) * np.exp(-18 * t)
    tone += 0.08 * np.sin(2 * np.pi * 10 * freq * t) * np.exp(-40 * t)
    return tone * envelope(len(t), 0.002, 0.05)


def pad(freqs, seconds, attack=0.6, release=0.8):
    """Slowly breathing chord of detuned sines."""
    t = times(seconds)
    out = np.zeros_like(t)
    for f in freqs:
        for detune in (-0.15, 0.15):
            out += np.sin(2 * np.pi * (f + detune) * t) + 0.12 * np.sin(2 * np.pi * 2 * (f + detune) * t)
    return out * envelope(len(t), attack, release) / max(1, len(freqs))


def bass(freq, seconds):
    t = times(seconds)
    tone = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-6 * t)
    return tone * np.exp(-1.2 * t) * envelope(len(t), 0.01, 0.12)


def shaped_noise(n, rng, low, high, tilt=0.0):
    """Periodic noise with energy between low and high Hz (soft edges), the spectrum tilted by `tilt`
    dB per octave above low. Being made in the frequency domain, it loops without a seam."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    gain = 1 / (1 + (low / np.maximum(f, 1)) ** 4) / (1 + (f / high) ** 4)
    gain *= (np.maximum(f, low) / low) ** (tilt / 6.02)
    out = np.fft.irfft(spectrum * gain, n)
    return out / np.max(np.abs(out))


def smooth_random(n, rng, rate_hz):
    """A periodic random curve in 0..1 that changes about rate_hz times a second."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    curve = np.fft.irfft(spectrum * np.exp(-(f / rate_hz) ** 2), n)
    curve -= curve.min()
    return curve / max(curve.max(), 1e-9)


def place(buffer, sound, at, loop=False):
    """Adds sound into buffer at sample `at`; in a loop the part past the end wraps to the start."""
    n = len(buffer)
    if loop:
        idx = (at + np.arange(len(sound))) % n
        np.add.at(buffer, idx, sound)
    else:
        end = min(n, at + len(sound))
        if at < n:
            buffer[at:end] += sound[:end - at]


def lowpass(samples, cutoff):
    spectrum = np.fft.rfft(samples)
    f = np.fft.rfftfreq(len(samples), 1 / RATE)
    return np.fft.irfft(spectrum / (1 + (f / cutoff) ** 4), len(samples))


# Music ----------------------------------------------------------------------------------------------


def museum_music():
    """An unhurried loop for the galleries: electric piano over a soft pad, C major, 88 bpm, 8 bars."""
    beat = 60 / 88
    bar = 4 * beat
    n = int(round(RATE * 8 * bar))
    song = np.zeros(n)
    # Cmaj7, Am7, Fmaj7, G6, Cmaj7, Em7, Fmaj7, Gsus4
    chords = [(48, [60, 64, 67, 71]), (45, [57, 60, 64, 67]), (41, [57, 60, 64, 65]), (43, [59, 62, 64, 67]),
              (48, [60, 64, 67, 71]), (40, [59, 62, 64, 67]), (41, [57, 60, 64, 65]), (43, [60, 62, 67])]
    for i, (root, notes) in enumerate(chords):
        start = int(RATE * i * bar)
        place(song, 0.5 * pad([midi(m) for m in notes], bar * 1.15, 0.5, 0.7), start, loop=True)
        place(song, 0.55 * bass(midi(root), beat * 1.8), start, loop=True)
        place(song, 0.4 * bass(midi(root + 7), beat * 1.8), start + int(RATE * 2 * beat), loop=True)
    # (beat within the loop, midi note, length in beats)
    melody = [(0, 76, 1.5), (1.5, 74, 0.5), (2, 72, 1), (3, 74, 1), (4, 76, 2), (6, 72, 1), (7, 69, 1),
              (8, 72, 1.5), (9.5, 71, 0.5), (10, 69, 2), (12, 67, 1), (13, 69, 1), (14, 71, 1), (15, 74, 1),
              (16, 76, 1.5), (17.5, 79, 0.5), (18, 76, 1), (19, 74, 1), (20, 71, 2), (22, 74, 1), (23, 76, 1),
              (24, 77, 1.5), (25.5, 76, 0.5), (26, 74, 1), (27, 72, 1), (28, 74, 3), (31, 71, 1)]
    for at, note, length in melody:
        place(song, 0.42 * epiano(midi(note), beat * length + 0.9), int(RATE * at * beat), loop=True)
    # Soft answering notes an octave down in the second half of each bar pair.
    for at, note in ((6.5, 64), (14.5, 62), (22.5, 67), (30.5, 65)):
        place(song, 0.22 * epiano(midi(note), beat * 1.5), int(RATE * at * beat), loop=True)
    write("Background", lowpass(song, 5000), MUSIC_PEAK)


def workshop_music():
    """A busier loop for the work table: marimba arpeggios and a light shaker, F major, 104 bpm."""
    beat = 60 / 104
    bar = 4 * beat
    n = int(round(RATE * 8 * bar))
    song = np.zeros(n)
    rng = np.random.default_rng(11)
    # F, Dm, Bb, C, F, Am, Bb, C
    chords = [(41, [65, 69, 72]), (38, [62, 65, 69]), (46, [62, 65, 70]), (48, [64, 67, 72]),
              (41, [65, 69, 72]), (45, [64, 69, 72]), (46, [62, 65, 70]), (48, [64, 67, 70])]
    pattern = [0, 1, 2, 1, 0, 2, 1, 2]  # eighth-note arpeggio through the chord
    for i, (root, notes) in enumerate(chords):
        start = int(RATE * i * bar)
        for k, which in enumerate(pattern):
            octave = 12 if k in (2, 5) else 0
            gain = 0.5 if k % 2 == 0 else 0.36
            place(song, gain * marimba(midi(notes[which] + octave), 0.6),
                  start + int(RATE * k * beat / 2), loop=True)
        place(song, 0.55 * bass(midi(root), beat * 1.5), start, loop=True)
        place(song, 0.45 * bass(midi(root), beat * 0.9), start + int(RATE * 1.5 * beat), loop=True)
        place(song, 0.5 * bass(midi(root + 7), beat * 1.8), start + int(RATE * 2 * beat), loop=True)
        place(song, 0.2 * pad([midi(m) for m in notes], bar * 1.1, 0.3, 0.6), start, loop=True)
    # A shaker on the off-beats: short, high, quiet.
    hiss = shaped_noise(int(RATE * 0.06), rng, 5000, 12000)
    hiss *= envelope(len(hiss), 0.005, 0.045)
    for k in range(8 * 8):
        if k % 2 == 1:
            place(song, 0.08 * hiss, int(RATE * k * beat / 2), loop=True)
    write("WorkshopMusic", song, MUSIC_PEAK)


# Effects --------------------------------------------------------------------------------------------


def collect_coins():
    """A bright coin ting; the numbered copies climb a major scale for notes picked up in a row."""
    scale = [0, 2, 4, 5, 7, 9, 11, 12]
    for step, semitones in enumerate(scale):
        f = midi(84 + semitones)  # C6 upwards: the top of a long streak is still no shriek
        t1 = bell(f, 0.32, decay=9, brightness=0.6)
        t2 = bell(f * 1.5, 0.28, decay=10, brightness=0.5)
        s = np.zeros(int(RATE * 0.36))
        place(s, t1, 0)
        place(s, 0.6 * t2, int(RATE * 0.045))
        write("CollectCoins" if step == 0 else "CollectCoins%d" % step, s, EFFECT_PEAK)


def buy():
    """Cash leaving: a short coin clink; paid out in a stream it is heard as coins counted. A single
    purchase plays it once, so it is as loud as the other effects and rings a little longer: at the
    soft level it stood barely 3 dB over the music."""
    t = times(0.13)
    f = midi(96)  # C7
    s = sum(g * np.sin(2 * np.pi * f * r * t) * np.exp(-d * t)
            for r, g, d in ((1.0, 1.0, 26), (2.32, 0.45, 45), (4.25, 0.2, 70), (0.5, 0.35, 40)))
    write("Buy", s * envelope(len(t), 0.001, 0.03), EFFECT_PEAK)


def level_up():
    """The level-up fanfare: a rising arpeggio of brass-like tones into a held, shimmering chord."""
    s = np.zeros(int(RATE * 2.2))

    def brass(freq, seconds):
        t = times(seconds)
        swell = 1 - np.exp(-t / 0.04)
        tone = sum(np.sin(2 * np.pi * freq * k * t) * (0.6 ** (k - 1)) * np.exp(-0.6 * k * t) for k in range(1, 6))
        return tone * swell * envelope(len(t), 0.01, 0.25)

    for i, note in enumerate((60, 64, 67)):
        place(s, 0.55 * brass(midi(note), 0.32), int(RATE * i * 0.13))
    for note in (60, 64, 67, 72):
        place(s, 0.4 * brass(midi(note), 1.6), int(RATE * 0.39))
    for i, note in enumerate((84, 88, 91, 96)):
        place(s, 0.25 * bell(midi(note), 0.9, decay=3.5), int(RATE * (0.42 + i * 0.07)))
    write("LevelUp", lowpass(s, 7000), EFFECT_PEAK)


def chest_open():
    """The chest's lid: a soft wooden creak, then sparkles that climb."""
    rng = np.random.default_rng(3)
    s = np.zeros(int(RATE * 1.5))
    t = times(0.35)
    creak_pitch = 180 + 90 * t / t[-1]
    phase = 2 * np.pi * np.cumsum(creak_pitch) / RATE
    creak = sum(np.sin(k * phase) / k for k in range(1, 5)) * (0.6 + 0.4 * np.sin(2 * np.pi * 23 * t))
    creak = lowpass(creak, 1500) * envelope(len(t), 0.05, 0.12)
    place(s, 0.5 * creak, 0)
    thump = np.sin(2 * np.pi * 90 * times(0.15)) * np.exp(-30 * times(0.15))
    place(s, 0.5 * thump, int(RATE * 0.33))
    for i, note in enumerate((79, 83, 86, 91, 95, 98)):
        place(s, (0.35 - 0.03 * i) * bell(midi(note), 0.6, decay=5), int(RATE * (0.36 + 0.06 * i)))
    air = shaped_noise(int(RATE * 0.8), rng, 4000, 11000) * envelope(int(RATE * 0.8), 0.2, 0.5)
    place(s, 0.05 * air, int(RATE * 0.35))
    write("ChestOpen", s, EFFECT_PEAK)


def chest_choice():
    """The chest has chosen: a bright two-chord 'ta-da' on bells and piano."""
    s = np.zeros(int(RATE * 1.6))
    for note in (67, 71, 74):
        place(s, 0.4 * epiano(midi(note), 0.2, decay=8), 0)
    for note in (72, 76, 79, 84):
        place(s, 0.4 * epiano(midi(note), 1.3, decay=2.2), int(RATE * 0.16))
        place(s, 0.2 * bell(midi(note + 12), 1.0, decay=3.5), int(RATE * 0.16))
    write("ChestChoice", s, EFFECT_PEAK)


def unlock():
    """A spot bought: a quick rising chime with a warm bottom note."""
    s = np.zeros(int(RATE * 1.1))
    for i, note in enumerate((72, 76, 79, 84)):
        place(s, 0.4 * bell(midi(note), 0.8, decay=4), int(RATE * 0.06 * i))
    place(s, 0.35 * epiano(midi(48), 1.0, decay=2.5), 0)
    write("Unlock", s, EFFECT_PEAK)


def tool_done():
    """A workshop step finished: two-note chime, fifth then octave."""
    s = np.zeros(int(RATE * 1.0))
    place(s, 0.45 * bell(midi(79), 0.7, decay=4.5), 0)
    place(s, 0.5 * bell(midi(84), 0.85, decay=3.8), int(RATE * 0.12))
    write("ToolDone", s, EFFECT_PEAK)


def garbage():
    """Litter dropped into the bin: a papery rustle and a soft low thud."""
    rng = np.random.default_rng(5)
    n = int(RATE * 0.25)
    rustle = shaped_noise(n, rng, 900, 4500) * envelope(n, 0.01, 0.18) * (0.5 + 0.5 * smooth_random(n, rng, 40))
    t = times(0.25)
    thud = np.sin(2 * np.pi * (140 - 60 * np.minimum(t / 0.08, 1)) * t) * np.exp(-25 * t)
    write("Garbage", 0.35 * rustle + 0.8 * thud, SOFT_PEAK)


def error():
    """A tap on something that cannot be done yet: two soft, falling, rounded notes."""
    s = np.zeros(int(RATE * 0.4))
    for i, note in enumerate((58, 54)):
        t = times(0.18)
        tone = (np.sin(2 * np.pi * midi(note) * t) + 0.3 * np.sin(2 * np.pi * 2 * midi(note) * t)) * np.exp(-12 * t)
        place(s, tone * envelope(len(t), 0.005, 0.05), int(RATE * 0.12 * i))
    write("Error", s, SOFT_PEAK)


def footsteps():
    """Shoe on a museum floor: a short heel knock with a little grit, two variants to alternate."""
    for k, (pitch, seed) in enumerate(((120, 21), (105, 22))):
        rng = np.random.default_rng(seed)
        n = int(RATE * 0.14)
        t = times(0.14)
        knock = np.sin(2 * np.pi * pitch * t) * np.exp(-45 * t)
        grit = shaped_noise(n, rng, 800, 4000) * np.exp(-60 * t)
        step = (knock + 0.35 * grit) * envelope(n, 0.002, 0.03)
        write("Footstep%d" % (k + 1), step, SOFT_PEAK)


def voice(n, rng):
    """One distant talker: a voiced tone whose pitch wanders like speech, shaped by two moving formants
    and cut into syllables. Periodic: every harmonic makes whole cycles over the loop."""
    seconds = n / RATE
    f0 = rng.uniform(105, 230) * (0.85 + 0.3 * smooth_random(n, rng, 2.5))
    f0 *= np.round(f0.mean() * seconds) / (f0.mean() * seconds)
    phase = 2 * np.pi * np.cumsum(f0) / RATE
    f1 = 350 + 450 * smooth_random(n, rng, 4)   # the vowel's first resonance
    f2 = 1000 + 1200 * smooth_random(n, rng, 3)  # and its second
    out = np.zeros(n)
    for k in range(1, 24):
        fk = k * f0
        gain = 1 / (1 + ((fk - f1) / 120) ** 2) + 0.5 / (1 + ((fk - f2) / 200) ** 2)
        out += gain * np.sin(k * phase) / k ** 0.5
    syllables = np.clip(smooth_random(n, rng, rng.uniform(3.5, 5.5)) * 1.6 - 0.45, 0, 1) ** 1.5
    phrases = np.clip(smooth_random(n, rng, 0.35) * 1.4 - 0.2, 0, 1)
    return out * syllables * phrases


def crowd():
    """Visitors talking softly at once, heard from across the room: a dozen voices and a little breath,
    dulled as distance dulls them."""
    rng = np.random.default_rng(8)
    n = int(RATE * 12)
    out = np.zeros(n)
    for _ in range(12):
        v = voice(n, rng)
        out += v / max(np.max(np.abs(v)), 1e-9) * rng.uniform(0.5, 1.0)
    out /= np.max(np.abs(out))
    breath = shaped_noise(n, rng, 300, 3000, tilt=-4) * (0.4 + 0.6 * smooth_random(n, rng, 1))
    out = lowpass(out + 0.08 * breath, 2500)
    write("Crowd", out, LOOP_PEAK)


def sanding():
    """Sandpaper strokes: bright noise that swells with each stroke, about three strokes a second."""
    rng = np.random.default_rng(9)
    n = int(RATE * 4)
    t = np.arange(n) / RATE
    grit = shaped_noise(n, rng, 700, 5000, tilt=-3)
    strokes = 0.35 + 0.65 * np.abs(np.sin(np.pi * 3 * t)) ** 1.5  # 12 strokes in 4 s: a whole loop
    write("Sanding", grit * strokes * (0.85 + 0.15 * smooth_random(n, rng, 8)), LOOP_PEAK)


def spraying():
    """The spray gun: a steady airy hiss with a slight flutter."""
    rng = np.random.default_rng(10)
    n = int(RATE * 3)
    hiss = shaped_noise(n, rng, 1800, 7000, tilt=-4)
    write("Spraying", hiss * (0.9 + 0.1 * smooth_random(n, rng, 12)), LOOP_PEAK * 0.75)


def suction():
    """The vacuum: a low motor hum under a rushing of air with a soft whistle."""
    rng = np.random.default_rng(12)
    n = int(RATE * 3)
    t = np.arange(n) / RATE
    hum = sum(np.sin(2 * np.pi * 100 * k * t) / k ** 1.5 for k in range(1, 7))  # 100 Hz: whole cycles
    air = shaped_noise(n, rng, 150, 2500, tilt=-3)
    whistle = shaped_noise(n, rng, 1100, 1400)
    write("Suction", 0.35 * hum / 2 + air + 0.25 * whistle, LOOP_PEAK)


if __name__ == "__main__":
    museum_music()
    workshop_music()
    collect_coins()
    buy()
    level_up()
    chest_open()
    chest_choice()
    unlock()
    tool_done()
    garbage()
    error()
    footsteps()
    crowd()
    sanding()
    spraying()
    suction()
    print("sounds written under", os.path.normpath(ROOT))
