"""Writes the manual page: packaging/orvi.1.in with its generated parts filled in.

The options come from the program's own --help and render --help, so the page
lists what the installed program takes; the test options are set apart. The
menus and keys come from packaging/menus.txt, the date from the changelog's last
entry (so the page is the same whenever it is built).

    python3 manual_page.py ORVI TEMPLATE MENUS CHANGELOG VERSION OUTPUT
"""
import email.utils
import re
import subprocess
import sys

# What the tests use to make the program meet faults: apart from the user's.
TEST_OPTIONS = {"--attn-flags", "--without", "--fail-alloc"}


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def term(words):
    """An option's name and values: names bold, values italic."""
    out = []
    for word in words.split():
        font = "B" if word.startswith("-") or word in ("orvi", "render") else "I"
        out.append("\\f%s%s\\fR" % (font, roff(word)))
    return " ".join(out)


def options(help_text):
    """(term, description) of each option line and its continuation lines."""
    found = []
    for line in help_text.splitlines():
        entry = re.match(r"^  (\S.*?)  +(\S.*)$", line)
        if entry and not line.startswith("   "):
            found.append([entry.group(1), entry.group(2)])
        elif line.startswith("      ") and found:
            found[-1][1] += " " + line.strip()
    return found


def listing(entries):
    return "\n".join(".TP\n%s\n%s" % (term(name), roff(text)) for name, text in entries)


def synopsis(help_text):
    usage = re.search(r"^Usage: (.*?)(?:   .*)?$", help_text, re.M).group(1)
    words = []
    for word in usage.split():
        inner = word.strip("[]")
        font = "B" if inner.startswith("-") or inner in ("orvi", "render") else "I"
        words.append(word.replace(inner, "\\f%s%s\\fR" % (font, roff(inner))))
    return ".br\n" + " ".join(words)


def menus(path):
    out, menu = [], None
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        name, item, key, what = line.rstrip("\n").split("\t")
        if name != menu:
            out.append(".SS %s" % roff(name))
            menu = name
        out.append(".TP\n\\fB%s\\fR (Right-Amiga \\fB%s\\fR)\n%s" % (roff(item), roff(key), roff(what)))
    return "\n".join(out)


def release_date(changelog):
    for line in open(changelog, encoding="utf-8"):
        if line.startswith(" -- "):
            return email.utils.parsedate_to_datetime(line.split(">  ", 1)[1]).strftime("%B %Y")
    raise SystemExit("no entry in " + changelog)


def main():
    orvi, template, menus_file, changelog, version, output = sys.argv[1:]
    run = lambda *args: subprocess.run([orvi, *args], check=True, capture_output=True,
                                       text=True).stdout
    main_help, render_help = run("--help"), run("render", "--help")
    entries = options(main_help)
    fields = {
        "DATE": release_date(changelog),
        "VERSION": version,
        "SYNOPSIS": synopsis(main_help) + "\n" + synopsis(render_help),
        "OPTIONS": listing([e for e in entries if e[0].split()[0] not in TEST_OPTIONS]),
        "TEST_OPTIONS": listing([e for e in entries if e[0].split()[0] in TEST_OPTIONS]),
        "RENDER_OPTIONS": listing(options(render_help)),
        "MENUS": menus(menus_file),
    }
    page = open(template, encoding="utf-8").read()
    for name, text in fields.items():
        page = page.replace("@%s@" % name, text)
    open(output, "w", encoding="utf-8").write(page)


main()
