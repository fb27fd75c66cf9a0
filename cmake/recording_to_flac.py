#!/usr/bin/env python3
"""Compresses one recording losslessly for the web page: the samples of a RIFF WAVE file's data
chunk (nothing after it) as FLAC, by Debian's flac.

    recording_to_flac.py <flac program> <in.wav> <out.flac>
"""
import struct
import subprocess
import sys


def samples_of(path):
    """The format and the sample bytes of a PCM RIFF WAVE file."""
    data = open(path, "rb").read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a RIFF WAVE file")
    at, fmt = 12, None
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", body)
            if tag != 1:
                raise SystemExit(f"{path}: not PCM")
            fmt = (channels, rate, bits)
        elif chunk == b"data":
            if fmt is None:
                raise SystemExit(f"{path}: data before its format")
            return fmt, body
        at += 8 + size + (size & 1)
    raise SystemExit(f"{path}: no data chunk")


def main():
    flac, wav, out = sys.argv[1:4]
    (channels, rate, bits), samples = samples_of(wav)
    sign = "unsigned" if bits == 8 else "signed"
    subprocess.run([flac, "--silent", "--best", "--no-padding", "--no-seektable", "--force-raw-format",
                    "--endian=little", f"--sign={sign}", f"--channels={channels}", f"--bps={bits}",
                    f"--sample-rate={rate}", "-f", "-o", out, "-"], input=samples, check=True)


if __name__ == "__main__":
    main()
