"""The single-token changes of a C++ source: a small lexer that leaves comments, string and
character literals and preprocessor lines alone, and the changes made of its tokens."""

import re

PUNCTUATORS = sorted(
    """<<= >>= <=> ... ->* :: -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= .*
    { } [ ] ( ) ; : , . ? ~ ! + - * / % ^ & | = < > #""".split(),
    key=len, reverse=True)

# Tokens that never stand inside a template's argument list here: seeing one ends the search
# for a closing '>' and makes the '<' a comparison.
NOT_IN_TEMPLATE = {";", "{", "}", "&&", "||", "==", "!=", "<=", ">=", "?", "=", "+=", "-=",
                   "<<", "!", "return"}


class Token:
    __slots__ = ("kind", "text", "start", "end", "line")

    def __init__(self, kind, text, start, end, line):
        self.kind, self.text, self.start, self.end, self.line = kind, text, start, end, line


def tokenize(src):
    """The tokens of C++ source, without comments, string and character literals and
    preprocessor lines, which are never changed."""
    tokens = []
    # The open #if blocks, each True where its branch at hand is compiled for Windows alone,
    # and the spans of such branches, which no native build compiles.
    conditions, windows_only = [], []
    i, n, line = 0, len(src), 1
    at_line_start = True
    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "\\" and i + 1 < n and src[i + 1] == "\n":
            i += 2
            line += 1
            continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = n if j < 0 else j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += src.count("\n", i, j)
            i = j
            continue
        if c == "#" and at_line_start:
            # A preprocessor line, with its continuations.
            j = i
            while True:
                k = src.find("\n", j)
                if k < 0:
                    j = n
                    break
                if src[k - 1] == "\\":
                    line += 1
                    j = k + 1
                    continue
                j = k
                break
            directive(src[i:j], conditions, windows_only, i, j)
            i = j
            continue
        at_line_start = False
        m = re.compile(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(').match(src, i)
        if m:
            close = ")" + m.group(1) + '"'
            j = src.find(close, m.end())
            j = n if j < 0 else j + len(close)
            line += src.count("\n", i, j)
            i = j
            continue
        m = re.compile(r"(?:u8|u|U|L)?(['\"])").match(src, i)
        if m:
            quote = m.group(1)
            j = m.end()
            while j < n and src[j] != quote:
                j += 2 if src[j] == "\\" else 1
            j += 1
            # A user-defined literal's suffix, such as "..."sv.
            while j < n and (src[j].isalnum() or src[j] == "_"):
                j += 1
            i = j
            continue
        if c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit()):
            j = i + 1
            while j < n:
                d = src[j]
                if d in "eEpP" and j + 1 < n and src[j + 1] in "+-":
                    j += 2
                elif d.isalnum() or d in "_." or (d == "'" and j + 1 < n and src[j + 1].isalnum()):
                    j += 1
                else:
                    break
            tokens.append(Token("number", src[i:j], i, j, line))
            i = j
            continue
        if c.isalpha() or c == "_":
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] == "_"):
                j += 1
            tokens.append(Token("identifier", src[i:j], i, j, line))
            i = j
            continue
        for p in PUNCTUATORS:
            if src.startswith(p, i):
                tokens.append(Token("punctuator", p, i, i + len(p), line))
                i += len(p)
                break
        else:
            i += 1
    if windows_only and len(windows_only[-1]) == 1:
        windows_only[-1].append(n)
    return [t for t in tokens if not any(a <= t.start < b for a, b in windows_only)]


WINDOWS = re.compile(r"#\s*(?:if\s+defined\s*\(?\s*_WIN32\s*\)?|ifdef\s+_WIN32)\s*$")
NOT_WINDOWS = re.compile(r"#\s*(?:if\s+!\s*defined\s*\(?\s*_WIN32\s*\)?|ifndef\s+_WIN32)\s*$")


def directive(text, conditions, windows_only, start, end):
    """Follows #if, #else and #endif, to leave out what only a Windows build compiles."""
    text = text.strip()
    inside = any(conditions)
    if re.match(r"#\s*if", text):
        conditions.append(bool(WINDOWS.match(text)))
        if NOT_WINDOWS.match(text):
            conditions[-1] = None  # its #else is the Windows branch
    elif re.match(r"#\s*(else|elif)", text) and conditions:
        conditions[-1] = True if conditions[-1] is None else (None if conditions[-1] else conditions[-1])
    elif re.match(r"#\s*endif", text) and conditions:
        conditions.pop()
    now = any(c is True for c in conditions)
    if now and not inside:
        windows_only.append([end])
    elif inside and not now:
        windows_only[-1].append(start)


def template_brackets(tokens):
    """The indices of the '<' and '>' tokens that bracket template arguments."""
    brackets = set()
    for i, t in enumerate(tokens):
        if t.text != "<" or i == 0:
            continue
        before = tokens[i - 1]
        if before.text == "operator":
            brackets.add(i)
            continue
        if before.kind != "identifier" and before.text != ">":
            continue
        depth, parens = 1, 0
        for j in range(i + 1, min(len(tokens), i + 80)):
            u = tokens[j].text
            if u in NOT_IN_TEMPLATE:
                break
            if u == "(":
                parens += 1
            elif u == ")":
                parens -= 1
                if parens < 0:
                    break
            elif u == "<":
                depth += 1
            elif u in (">", ">>"):
                depth -= len(u)
                if depth <= 0:
                    brackets.add(i)
                    if u == ">":
                        brackets.add(j)
                    break
    return brackets


def closing_paren(tokens, i):
    depth = 0
    for j in range(i, len(tokens)):
        if tokens[j].text == "(":
            depth += 1
        elif tokens[j].text == ")":
            depth -= 1
            if depth == 0:
                return j
    return None


def integer_value(text):
    m = re.fullmatch(r"(0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)([uUlLzZ]*)", text)
    if not m:
        return None
    digits, suffix = m.group(1).replace("'", ""), m.group(2)
    if digits[:2] in ("0x", "0X"):
        return int(digits, 16), "hex", digits[:2], suffix
    if digits[:2] in ("0b", "0B"):
        return int(digits[2:], 2), "bin", digits[:2], suffix
    if len(digits) > 1 and digits[0] == "0":
        return int(digits, 8), "oct", "0", suffix
    return int(digits), "dec", "", suffix


def format_integer(value, base, prefix, suffix):
    if base == "hex":
        return prefix + format(value, "X") + suffix
    if base == "bin":
        return prefix + format(value, "b") + suffix
    if base == "oct":
        return "0" + format(value, "o") + suffix
    return str(value) + suffix


COMPARISONS = {
    "<": ["<=", ">="], "<=": ["<", ">"], ">": [">=", "<="], ">=": [">", "<"],
    "==": ["!="], "!=": ["=="],
}
SWAPS = {"&&": "||", "||": "&&", "true": "false", "false": "true",
         "+": "-", "-": "+", "++": "--", "--": "++", "+=": "-=", "-=": "+="}


def mutants_of(src):
    """Every single-token change of one file: (start, end, replacement, description, line,
    anchor)."""
    tokens = tokenize(src)
    brackets = template_brackets(tokens)
    found = []
    for i, t in enumerate(tokens):
        prev = tokens[i - 1].text if i > 0 else ""
        nxt = tokens[i + 1].text if i + 1 < len(tokens) else ""
        if prev == "operator":
            continue
        if t.text in COMPARISONS and i not in brackets:
            for r in COMPARISONS[t.text]:
                found.append((t.start, t.end, r, f"'{t.text}' -> '{r}'", t.line))
        elif t.text in SWAPS:
            if t.text in ("&&",) and prev in (")", "const", "") and nxt in ("{", ";", "=", ")"):
                continue  # an rvalue reference, not a conjunction
            r = SWAPS[t.text]
            found.append((t.start, t.end, r, f"'{t.text}' -> '{r}'", t.line))
            if t.text in ("+", "-") and nxt == "1" and i + 2 < len(tokens) \
                    and tokens[i + 2].text not in ("*", "/", "%", "<<", ">>", "."):
                one = tokens[i + 1]
                found.append((t.start, one.end, "", f"'{t.text} 1' dropped", t.line))
        elif t.text == "!":
            found.append((t.start, t.end, "", "'!' dropped", t.line))
        elif t.kind == "number":
            v = integer_value(t.text)
            if v is None:
                continue
            value, base, prefix, suffix = v
            for delta in (1, -1):
                if value + delta >= 0:
                    r = format_integer(value + delta, base, prefix, suffix)
                    found.append((t.start, t.end, r, f"'{t.text}' -> '{r}'", t.line))
        elif t.text in ("if", "while") and nxt == "(" and prev != "constexpr" \
                and tokens[i + 2].text != "constexpr" if i + 2 < len(tokens) else False:
            close = closing_paren(tokens, i + 1)
            if close is None or close == i + 2:
                continue
            # One change at one place: the condition wrapped whole in '!( )'. Its text is taken
            # between the parentheses, since a literal at either end is no token here.
            start, end = tokens[i + 1].end, tokens[close].start
            inner = src[start:end].strip()
            found.append((start, end, f"!({inner})",
                          f"'!' added to the {t.text}'s condition", t.line, tokens[i + 2].start))
        elif t.text == "return" and nxt not in (";", "{", "true", "false") \
                and not (i + 2 < len(tokens) and tokens[i + 2].text == ";"
                         and tokens[i + 1].kind == "number"):
            j = i + 1
            depth = 0
            while j < len(tokens) and not (tokens[j].text == ";" and depth == 0):
                if tokens[j].text in "([{":
                    depth += 1
                elif tokens[j].text in ")]}":
                    depth -= 1
                j += 1
            if j >= len(tokens):
                continue
            start, end = t.end, tokens[j].start
            if not src[start:end].strip() or src[start:end].strip() == "{}":
                continue
            found.append((start, end, " {}", "return value -> '{}'", t.line, tokens[i + 1].start))
    # The place that ranks a change in the sample: where it starts, or for a change of a span,
    # its first token.
    return [m if len(m) == 6 else m + (m[0],) for m in found]
