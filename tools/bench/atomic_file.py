"""Files of the report written whole: a temporary file beside the target, flushed, then renamed
over it, so that a reader sees the old file or the new one and never a part."""

import os


def write_atomically(path, data):
    """Writes text (str) or bytes to path."""
    temporary = f"{path}.tmp{os.getpid()}"
    mode = "wb" if isinstance(data, bytes) else "w"
    try:
        with open(temporary, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as file:
            file.write(data)
            file.flush()
            os.fsync(file.fileno())
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
