#!/usr/bin/env python3
"""Puts one build of the page into its folder, ready for any static host.

  publish.py BUILD_DIR WEB_DIR OUT_DIR

- The program's files (puckbreak.js, .wasm, .data from BUILD_DIR) get their content's hash in
  their names (puckbreak.0123456789ab.wasm): a new build is new names, so no cache anywhere
  can hand out an old file for a new page, and unchanged files stay cached across deploys.
- index.html and service-worker.js (from WEB_DIR) are written with those names; the service
  worker also gets the build's own hash, which names its cache.
- Every file worth it gets a gzip (-9) and a brotli (-q 11) copy beside it (.gz, .br).
- What an earlier build left in OUT_DIR is removed; the icons stay (scripts/web draws them).
"""
import hashlib
import os
import re
import subprocess
import sys

PROGRAM = ('puckbreak.js', 'puckbreak.wasm', 'puckbreak.data')
PAGE = ('index.html', 'service-worker.js', 'manifest.webmanifest')
ICONS = ('icon.svg', 'icon-192.png', 'icon-512.png')
HASH_LENGTH = 12
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.svg', '.json')
MIN_COMPRESSED_SIZE = 1024  # below this a copy saves less than its own headers
BUILD_LINE = re.compile(r"^var BUILD = '[^']*';", re.M)
SIZES_LINE = re.compile(r"^(\s*)var sizes = \[[0-9, ]*\];", re.M)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:HASH_LENGTH]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest(data)}{ext}'


def rename_in(text, names, where):
    """The text with every quoted plain name of the program replaced by its hashed name; each
    name must be there at least once, or the page would load a file that is not published."""
    for plain, hashed in names.items():
        pattern = re.compile(r"""(['"])(\./)?%s\1""" % re.escape(plain))
        text, count = pattern.subn(lambda m: f'{m.group(1)}{m.group(2) or ""}{hashed}{m.group(1)}', text)
        if count == 0:
            raise SystemExit(f'publish: {where} does not name {plain}')
    return text


def compress(path):
    """gzip and brotli copies beside the file, made only when missing or older than it."""
    made = []
    for suffix, command in (('.gz', ['gzip', '-9', '-n', '-c']), ('.br', ['brotli', '-q', '11', '-c'])):
        target = path + suffix
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
            continue
        with open(target + '.part', 'wb') as out:
            subprocess.run(command + [path], stdout=out, check=True)
        os.replace(target + '.part', target)
        made.append(target)
    return made


def publish(build_dir, web_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    names = {}
    program = {}
    for name in PROGRAM:
        with open(os.path.join(build_dir, name), 'rb') as file:
            program[name] = file.read()
        names[name] = hashed_name(name, program[name])

    texts = {}
    for name in PAGE:
        with open(os.path.join(web_dir, name), encoding='utf-8') as file:
            texts[name] = file.read()
    page = rename_in(texts['index.html'], names, 'index.html')
    # The page shows its download's progress against the files' own sizes (in its files' order).
    sizes = ', '.join(str(len(program[name])) for name in ('puckbreak.wasm', 'puckbreak.data'))
    page, count = SIZES_LINE.subn(lambda m: f'{m.group(1)}var sizes = [{sizes}];', page)
    if count != 1:
        raise SystemExit('publish: index.html has no line var sizes = [...];')
    texts['index.html'] = page
    worker = rename_in(texts['service-worker.js'], names, 'service-worker.js')

    # The build is everything the worker keeps: its hash changes when any of it does.
    build = hashlib.sha256()
    for name in sorted(names.values()) + ['index.html', 'manifest.webmanifest']:
        build.update(name.encode() + b'\0')
    build.update(texts['index.html'].encode() + texts['manifest.webmanifest'].encode() + worker.encode())
    for icon in ICONS:
        path = os.path.join(out_dir, icon)
        if os.path.exists(path):
            with open(path, 'rb') as file:
                build.update(file.read())
    build_id = build.hexdigest()[:HASH_LENGTH]
    worker, count = BUILD_LINE.subn(f"var BUILD = '{build_id}';", worker)
    if count != 1:
        raise SystemExit("publish: service-worker.js has no line var BUILD = '...';")
    texts['service-worker.js'] = worker

    keep = set(names.values()) | set(PAGE) | set(ICONS)
    for name in os.listdir(out_dir):
        base = name[:-3] if name.endswith(('.gz', '.br')) else name
        if base not in keep:
            os.remove(os.path.join(out_dir, name))

    for plain, hashed in names.items():
        path = os.path.join(out_dir, hashed)
        if not os.path.exists(path):
            with open(path + '.part', 'wb') as file:
                file.write(program[plain])
            os.replace(path + '.part', path)
    for name, text in texts.items():
        path = os.path.join(out_dir, name)
        data = text.encode('utf-8')
        if not os.path.exists(path) or open(path, 'rb').read() != data:
            with open(path, 'wb') as file:
                file.write(data)

    for name in sorted(os.listdir(out_dir)):
        path = os.path.join(out_dir, name)
        if name.endswith(COMPRESSED) and os.path.getsize(path) >= MIN_COMPRESSED_SIZE:
            compress(path)
    return build_id, names


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    build_id, names = publish(*argv)
    print(f'publish: build {build_id}: ' + ', '.join(names.values()))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
