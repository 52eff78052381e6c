"""Reading the game's tab-separated tables (assert/datas/*.txt) for the asset tools."""


def read_table(path):
    """Rows of a tab-separated table as dicts: one ignored line, the header, then rows
    until a blank line or a line with the wrong number of fields. None when there is no
    such file."""
    if not path.is_file():
        return None
    lines = path.read_bytes().decode("latin-1").replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if len(lines) < 2:
        return []
    header = lines[1].split("\t")
    rows = []
    for line in lines[2:]:
        if not line:
            break
        fields = line.split("\t")
        if len(fields) != len(header):
            break
        rows.append(dict(zip(header, fields)))
    return rows
