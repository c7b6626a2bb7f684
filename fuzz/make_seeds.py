#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets into a folder (default fuzz-out/seeds):

  project/        big project files (10,000 records) and entity-heavy ones
  documentation/  the same (the big ones apart in documentation_big/, to be fuzzed
                  without a length limit), each behind a first byte that picks the style sheet,
                  and style sheets of our own behind the byte (0x80) that takes the
                  input as the style sheet
  conversions/    inputs that choose short date formats the locales use

The files are generated, so that no big binary lands in the repository.
"""

import os
import sys

CRLF = "\r\n"


def record_texts(i, heavy):
    if not heavy:
        return (f"Requirement {i}", f"Description of requirement {i}", f"Test case {i}")
    return (f"R&amp;D &lt;{i}&gt; &#13;&#10;&quot;&apos;",
            f"&lt;br /&gt;&lt;b&gt;bold &amp;amp; {i}&lt;/b&gt;&#13;line&#10;&#x9;tab &e; &#xE9;&#x263A;",
            f"T&amp;{i} &lt;?xml version=&quot;1.0&quot;?&gt;")


def project(records, heavy):
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    if heavy:
        out.append('<!DOCTYPE project [<!ENTITY e "&#13;&lt;br /&gt;"><!ENTITY f "&e;&e;&e;&e;">]>')
    out.append("<project>")
    out.append('  <project_info><project_details name="Big &amp; heavy">'
               "<problemdescription>Line one&#13;&#10;line two &f;</problemdescription>"
               "<solutiondescription><![CDATA[<b>&lt;raw&gt;</b>]]></solutiondescription>"
               "</project_details></project_info>" if heavy else
               '  <project_info><project_details name="Big"><problemdescription>Size'
               "</problemdescription><solutiondescription>Lines</solutiondescription>"
               "</project_details></project_info>")
    out.append("  <meetings>")
    for i in range(records):
        day, month, year = i % 28 + 1, i % 12 + 1, 1990 + i % 60
        date = f"{month:02}/{day:02}/{year}"
        text = record_texts(i, heavy)[1]
        out.append(f'    <meeting date="{date}"><present name="Ann {i}"/><absent name="Bob"/>'
                   f'<item owner="Ann" due="{date}" completion="{date}" complete="{i % 2}">'
                   f"<description>{text}</description><action>Act {i}</action></item></meeting>")
    out.append("  </meetings>")
    out.append("  <requirements>")
    for i in range(records):
        heading, text, _ = record_texts(i, heavy)
        out.append(f'    <requirement number="{i}" heading="{heading}"><description>{text}</description>'
                   f'<code filename="src/{i}.cpp"/></requirement>')
    out.append("  </requirements>")
    out.append("  <testcases>")
    for i in range(records):
        _, text, title = record_texts(i, heavy)
        out.append(f'    <testcase title="{title}"><preconditions/><postconditions/><steps>'
                   f'<condition passed="{i % 2}"><brief>Step {i}</brief><description>{text}</description>'
                   "<comment></comment></condition></steps></testcase>")
    out.append("  </testcases>")
    out.append("  <links>")
    # Meetings come first, then requirements, then test cases.
    for i in range(records):
        out.append(f'    <link from="{records + i}" to="{2 * records + i}"/>')
        out.append(f'    <link from="{2 * records + i}" to="{i}"/>')
    out.append("  </links>")
    out.append("</project>")
    return CRLF.join(out) + CRLF


def entity_file():
    """Small, but made of little else than references and escaped markup."""
    refs = "".join(f"&#{c};" for c in (9, 10, 13, 38, 60, 62, 160, 233, 8364, 65533))
    text = ("&lt;br /&gt;&amp;lt;&amp;gt;&lt;?xml version=&quot;1.0&quot;?&gt;" + refs) * 40
    return ('<?xml version="1.0" encoding="UTF-8"?>\r\n'
            '<!DOCTYPE project [<!ENTITY a "&#13;&#10;&lt;br /&gt;"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">'
            '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">]>\r\n'
            f'<project><project_info><project_details name="{text}"><problemdescription>&c;&c;{text}'
            "</problemdescription><solutiondescription>&#13;&#13;&#10;&#10;&#13;</solutiondescription>"
            "</project_details></project_info><meetings/><requirements>"
            f'<requirement number="1" heading="&c;"><description>{text}</description></requirement>'
            "</requirements><testcases/><links/></project>\r\n")


STYLE_SHEETS = {
    "entities.xsl": """<?xml version="1.0"?>
<!DOCTYPE xsl:stylesheet [<!ENTITY br "&lt;br /&gt;&#13;"><!ENTITY lt2 "&amp;lt;&amp;lt;">]>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">&br;&lt2;<xsl:for-each select="//@*">&br;<xsl:value-of select="."/>&#10;&#13;</xsl:for-each></xsl:template>
</xsl:stylesheet>
""",
    "wide.xsl": """<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-16"/>
  <xsl:template match="/">a&#13;b&#10;c<xsl:value-of select="//@heading"/></xsl:template>
</xsl:stylesheet>
""",
    "latin.xsl": """<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="ISO-8859-1"/>
  <xsl:template match="/"><r a="&#233;&#8364;&#13;"><xsl:copy-of select="/*/requirements"/>&#x263A;</r></xsl:template>
</xsl:stylesheet>
""",
    "recursive.xsl": """<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template name="n"><xsl:param name="i" select="0"/><xsl:if test="$i &lt; 200">&lt;br /&gt;<xsl:value-of select="$i"/>&#10;<xsl:call-template name="n"><xsl:with-param name="i" select="$i + 1"/></xsl:call-template></xsl:if></xsl:template>
  <xsl:template match="/"><xsl:call-template name="n"/></xsl:template>
</xsl:stylesheet>
""",
}

# Conversions. The target takes texts from the front of its input (each ended by a
# backslash and one other character) and choices from the back, last byte first.
ORDERS = ["dmy", "mdy", "ymd", "ydm", "dym", "myd"]
FIELDS = {"d": ["%d", "%e", "%-d"], "m": ["%m", "%-m"], "y": ["%Y", "%y"]}


def date_seed(integer_text, fields, literals, date_text, day=45000, hour=13):
    """A structured format: fields like ["%d", "%m", "%Y"], four literals around them."""
    order = "".join(f[-1].lower() for f in fields)
    front = b"".join(t + b"\\x" for t in [integer_text] + [l.encode() for l in literals]) + date_text
    choices = [0, 0, ORDERS.index(order)] + [FIELDS[k].index(f) for k, f in zip(order, fields)]
    day_bytes = (day + 693593).to_bytes(3, "little")
    back = bytes([hour]) + bytes(8) + day_bytes + bytes(reversed(choices)) + (7).to_bytes(4, "little")
    return front + back


DATE_SEEDS = {
    "us": date_seed(b"12", ["%m", "%d", "%Y"], ["", "/", "/", ""], b"01/02/2024 10:30"),
    "iso": date_seed(b"-2147483648", ["%Y", "%m", "%d"], ["", "-", "-", ""], b"2024-02-29"),
    "hungarian": date_seed(b" +007", ["%d", "%m", "%Y"], ["", ".", ".", "."], b"31.12.9999."),
    "czech": date_seed(b"2147483648", ["%d", "%m", "%y"], ["", ". ", ". ", ""], b"1. 1. 24"),
    "unpadded": date_seed(b"--1", ["%-d", "%-m", "%y"], ["", "/", "/", ""], b"5/6/70 23:59:59"),
    "chinese": date_seed(b"0", ["%Y", "%m", "%d"], ["", "\u5e74", "\u6708", "\u65e5"], b"2024\xe5\xb9\xb41"),
}


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"newline": "", "encoding": "utf-8"})) as f:
        f.write(data)


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else "fuzz-out/seeds"
    for sub in ("project", "documentation", "documentation_big", "conversions"):
        os.makedirs(os.path.join(top, sub), exist_ok=True)
    projects = {
        "big_10000.kva": project(10000, False),
        "big_heavy_2000.kva": project(2000, True),
        "heavy_20.kva": project(20, True),
        "entities.kva": entity_file(),
    }
    for name, text in projects.items():
        write(os.path.join(top, "project", name), text)
        # The documentation target: a handful of first bytes, each picking a style sheet
        # (the target's list: examples/*.xsl and tests/fixtures/*.xsl by path, then its
        # own). The big files go with two sheets that are linear in the project's size,
        # doc_lines.xsl and the target's copy of the document, as the list stands now.
        for choice in (4, 10) if name.startswith("big") else range(16):
            folder = "documentation_big" if name.startswith("big") else "documentation"
            write(os.path.join(top, folder, f"{choice:02}_{name}"), bytes([choice]) + text.encode())
    # A first byte from 0x80 on: the rest is the style sheet.
    for name, sheet in STYLE_SHEETS.items():
        write(os.path.join(top, "documentation", f"sheet_{name}"), b"\x80" + sheet.encode())
    for name, data in DATE_SEEDS.items():
        write(os.path.join(top, "conversions", name), data)


if __name__ == "__main__":
    main()
