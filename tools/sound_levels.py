#!/usr/bin/python3
"""Prints the levels of sound files: peak and RMS in dBFS, the loudest half-second's RMS, the share of
silent half-seconds and the spectral centroid.

A .wav is read from its header. Anything else is taken as raw 16-bit little-endian PCM, 44.1 kHz
stereo: what SDL's disk audio driver writes (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path) for the
game's mixer. Needs Debian's python3-numpy.
"""
import sys
import wave

import numpy as np


def load(path):
    if path.endswith(".wav"):
        with wave.open(path) as w:
            rate, channels = w.getframerate(), w.getnchannels()
            data = np.frombuffer(w.readframes(w.getnframes()), "<i2")
    else:
        rate, channels = 44100, 2
        raw = open(path, "rb").read()
        data = np.frombuffer(raw[: len(raw) // 2 * 2], "<i2")
    data = data[: len(data) // channels * channels].reshape(-1, channels).astype(np.float64) / 32768
    return rate, data


def db(x):
    return 20 * np.log10(max(x, 1e-9))


def report(path):
    rate, data = load(path)
    mono = data.mean(axis=1)
    peak = np.max(np.abs(data)) if data.size else 0
    rms = np.sqrt(np.mean(data ** 2)) if data.size else 0
    block = rate // 2
    blocks = [mono[i:i + block] for i in range(0, len(mono) - block + 1, block)]
    block_rms = np.array([np.sqrt(np.mean(b ** 2)) for b in blocks]) if blocks else np.zeros(1)
    spectrum = np.abs(np.fft.rfft(mono)) if len(mono) else np.zeros(1)
    freqs = np.fft.rfftfreq(len(mono), 1 / rate) if len(mono) else np.zeros(1)
    centroid = float(np.sum(freqs * spectrum) / max(np.sum(spectrum), 1e-9))
    print("%-40s %7.1fs  peak %6.1f dBFS  rms %6.1f dBFS  loudest 0.5 s %6.1f dBFS  silent %3.0f%%  "
          "centroid %5.0f Hz" % (path.split("/")[-1], len(mono) / rate, db(peak), db(rms), db(block_rms.max()),
                                100 * np.mean(block_rms < 1e-4), centroid))


if __name__ == "__main__":
    for p in sys.argv[1:]:
        report(p)
