#!/usr/bin/env python3
"""check_filesystem_calls.py SRC: fails when a source file makes a std::filesystem call that can
throw. The game must never end on a folder it cannot examine (a loop of links, a name part too
long, a folder on the way it may not search): every operation takes a std::error_code, directory
iterators are stepped with increment(ec), and directory entries are asked with an error code.
`--self-test` runs the checker on samples of each kind, good and bad."""
import os
import re
import sys

# The operations with an error_code overload; the overload without one throws.
OPERATIONS = (
    "absolute canonical copy copy_file copy_symlink create_directories create_directory "
    "create_directory_symlink create_hard_link create_symlink current_path equivalent exists "
    "file_size hard_link_count is_block_file is_character_file is_directory is_empty is_fifo "
    "is_other is_regular_file is_socket is_symlink last_write_time permissions proximate "
    "read_symlink relative remove remove_all rename resize_file space status symlink_status "
    "temp_directory_path weakly_canonical").split()
# Asked of a file_status these do not throw: exists(fs::status(p, ec)).
STATUS_QUERIES = {"exists", "is_block_file", "is_character_file", "is_directory", "is_fifo", "is_other",
                  "is_regular_file", "is_socket", "is_symlink"}
# A directory_entry's questions without an argument throw too.
ENTRY_QUERIES = ("exists is_block_file is_character_file is_directory is_fifo is_other is_regular_file "
                 "is_socket is_symlink file_size hard_link_count last_write_time status symlink_status "
                 "refresh").split()


def strip(code):
    """The code without comments and the contents of string and character literals."""
    out, i, n = [], 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            j = code.find("\n", i)
            i = n if j < 0 else j
        elif code.startswith("/*", i):
            j = code.find("*/", i + 2)
            out.append(" " * ((n if j < 0 else j + 2) - i))
            i = n if j < 0 else j + 2
        elif c in "\"'":
            if c == '"' and i > 0 and code[i - 1] == "R":  # R"(...)": skip to its end
                m = re.match(r'"([^(\s]*)\(', code[i:])
                end = code.find(")" + (m.group(1) if m else "") + '"', i)
                i = n if end < 0 else end + len(m.group(1) if m else "") + 2
                out.append('""')
                continue
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(code, open_at):
    """The top-level arguments of the call whose "(" is at open_at, and where it closes."""
    depth, args, start = 0, [], open_at + 1
    for i in range(open_at, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                last = code[start:i].strip()
                if last or args:
                    args.append(last)
                return args, i
        elif c == "," and depth == 1:
            args.append(code[start:i].strip())
            start = i + 1
    return args, len(code)


def check(name, text):
    """The lines of `text` that can throw, as "name:line: what"."""
    code = strip(text)
    if "filesystem" not in code:
        return []
    prefixes = [r"std\s*::\s*filesystem\s*::\s*"]
    prefixes += [r"\b%s\s*::\s*" % a for a in re.findall(r"namespace\s+(\w+)\s*=\s*std\s*::\s*filesystem\s*;", code)]
    prefix = "(?:%s)" % "|".join(prefixes)
    codes = set()
    for names in re.findall(r"\berror_code\s*&?\s*(\w+(?:\s*(?:\{\s*\})?\s*,\s*\w+)*)", code):
        codes.update(re.findall(r"\w+", names))
    statuses = set(re.findall(r"\bfile_status\s+(\w+)", code))
    iterators = set(re.findall(r"\b(?:recursive_)?directory_iterator\s+(\w+)\s*[({=]", code))
    found = []

    def report(at, what):
        found.append("%s:%d: %s" % (name, code.count("\n", 0, at) + 1, what))

    def takes_code(args):
        return bool(args) and re.fullmatch(r"\w+", args[-1] or "") is not None and args[-1] in codes

    for m in re.finditer(prefix + r"(\w+)\s*\(", code):
        op = m.group(1)
        if op not in OPERATIONS:
            continue
        args, _ = arguments(code, m.end() - 1)
        if takes_code(args):
            continue
        if op in STATUS_QUERIES and len(args) == 1 and (
                re.match(prefix + r"(?:symlink_)?status\s*\(", args[0]) or args[0] in statuses):
            continue
        report(m.start(), "%s without a std::error_code" % op)
    for m in re.finditer(prefix + r"((?:recursive_)?directory_iterator)\b\s*(\w+)?\s*\(", code):
        args, close = arguments(code, m.end() - 1)
        if args and not takes_code(args):
            report(m.start(), "%s made without a std::error_code" % m.group(1))
        # A range-for steps the iterator with ++, which throws.
        before = code[max(0, code.rfind("for", 0, m.start())):m.start()]
        if re.fullmatch(r"for\s*\([^;()]*:\s*", before):
            report(m.start(), "a range-for over a %s (its step throws)" % m.group(1))
    for it in iterators:
        for m in re.finditer(r"(\+\+\s*%s\b|\b%s\s*\+\+)" % (it, it), code):
            report(m.start(), "%s stepped with ++ (use increment(ec))" % it)
    for m in re.finditer(r"(?:\.|->)\s*(%s)\s*\(\s*\)" % "|".join(ENTRY_QUERIES), code):
        report(m.start(), "a directory entry's %s() without a std::error_code" % m.group(1))
    return found


SAMPLES = [  # (code, how many calls in it can throw)
    ("namespace fs = std::filesystem; bool f(const char* p) { return fs::is_directory(p); }", 1),
    ("namespace fs = std::filesystem; bool f(const char* p) { std::error_code ec; return fs::is_directory(p, ec); }", 0),
    ("bool f(const char* p) { return std::filesystem::exists(p); }", 1),
    ("namespace fs = std::filesystem; bool f(const char* p) { std::error_code ec;\n"
     " return fs::exists(fs::symlink_status(p, ec)); }", 0),
    ("namespace fs = std::filesystem; void f(const char* d) { std::error_code ec;\n"
     " for (const auto& e : fs::directory_iterator(d, ec)) {} }", 1),
    ("namespace fs = std::filesystem; void f(const char* d) { std::error_code ec;\n"
     " for (fs::directory_iterator it(d, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {\n"
     "   std::error_code t; if (it->is_regular_file(t)) {} } }", 0),
    ("namespace fs = std::filesystem; void f(const char* d) { std::error_code ec;\n"
     " fs::recursive_directory_iterator it(d, ec); ++it; }", 1),
    ("namespace fs = std::filesystem; void f(const char* d) { std::error_code ec;\n"
     " fs::directory_iterator it(d, ec); if (it->is_directory()) {} }", 1),
    ("namespace fs = std::filesystem; void f(const char* p) { std::error_code ec;\n"
     " fs::create_directories(p, ec); if (fs::is_directory(p)) {} } // fs::remove(p) in a comment", 1),
    ("namespace fs = std::filesystem; void f(const char* a, const char* b) { std::error_code e1, e2;\n"
     " fs::last_write_time(a, e1); fs::last_write_time(b, e2); }", 0),
    ("namespace fs = std::filesystem; void f() { const char* s = \"fs::remove(x)\"; (void)s; }", 0),
    ("namespace fs = std::filesystem; auto f(const fs::path& p) { return p.parent_path() / \"x\"; }", 0),
]


def main():
    if sys.argv[1:] == ["--self-test"]:
        wrong = 0
        for code, want in SAMPLES:
            got = check("sample", code)
            if len(got) != want:
                wrong += 1
                print("the checker found %d, not %d, in:\n%s\n%s" % (len(got), want, code, "\n".join(got)))
        return 1 if wrong else 0
    found = []
    for folder, _, files in os.walk(sys.argv[1]):
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                path = os.path.join(folder, f)
                with open(path, encoding="utf-8", errors="replace") as h:
                    found += check(os.path.relpath(path, sys.argv[1]), h.read())
    for line in found:
        print(line)
    if found:
        print("%d file-system call(s) can throw: give each a std::error_code" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
