#!/usr/bin/env python3
"""Fails when a finished translation's placeholders differ from its source's: the same %1..%99 each
(order may change), and %n in every plural form of a text that has it."""
import re
import sys
import xml.etree.ElementTree as ET

MARK = re.compile(r"%(\d{1,2}|n)")


def marks(text):
    return sorted(set(MARK.findall(text or "")))


def problems(path):
    found = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            want = marks(source)
            translation = message.find("translation")
            # An unfinished entry is the completeness check's to report.
            if translation is None or translation.get("type") == "unfinished":
                continue
            forms = translation.findall("numerusform") or [translation]
            for form in forms:
                got = marks(form.text)
                if got != want:
                    found.append(f"{path}: {name}: {source!r}: has {got}, source has {want}")
    return found


if __name__ == "__main__":
    all_found = [p for path in sys.argv[1:] for p in problems(path)]
    print("\n".join(all_found))
    sys.exit(1 if all_found else 0)
