#!/usr/bin/env python3
"""Compiles resources/manifest.txt into C++ data that registers itself with the platform."""
import argparse
import pathlib


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    entries = []
    for line in pathlib.Path(args.manifest).read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        raise SystemExit(f"rescomp: unsupported line: {line}")
    out = ["#include \"ResourceStore.h\"", "", "namespace {", ""]
    out.append("const platform::ResourceEntry kEntries[] = {{0, nullptr, 0, nullptr, 0}};")
    out.append(f"const size_t kCount = {len(entries)};")
    out += ["", "struct Registrar {", "    Registrar() { platform::registerResources(kEntries, kCount); }",
            "} registrar;", "", "} // namespace", ""]
    pathlib.Path(args.out).write_text("\n".join(out))


if __name__ == "__main__":
    main()
