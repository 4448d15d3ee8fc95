#!/usr/bin/env python3
"""scripts/web-serve answers as a static host for the page should (compressed copies, cache
headers, revalidation, nothing outside its folder), over HTTPS with scripts/web-cert's
certificate too.

  web_serve_test.py
"""
import gzip
import http.client
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVE = os.path.join(ROOT, 'scripts', 'web-serve')
CERT = os.path.join(ROOT, 'scripts', 'web-cert')
WASM = 'puckbreak.0123456789ab.wasm'
IMMUTABLE = 'public, max-age=31536000, immutable'


def start(folder, *extra):
    server = subprocess.Popen([sys.executable, SERVE, folder, '--port', '0', *extra], stderr=subprocess.PIPE, text=True)
    line = server.stderr.readline()
    match = re.search(r':(\d+)/$', line.strip())
    if not match:
        server.kill()
        raise AssertionError(f'web-serve did not start: {line}')
    return server, int(match.group(1))


def stop(server):
    server.terminate()
    server.wait(10)
    server.stderr.close()


class Folder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix='puckbreak-serve-test-')
        cls.wasm = b'\0asm' + bytes(range(256)) * 40
        cls.files = {WASM: cls.wasm, WASM + '.gz': gzip.compress(cls.wasm), WASM + '.br': b'brotli stand-in',
                     'index.html': b'<!doctype html>page', 'index.html.gz': gzip.compress(b'<!doctype html>page'),
                     'icon-192.png': b'\x89PNG', '.hidden': b'secret', 'sub/index.html': b'sub page'}
        for name, data in cls.files.items():
            os.makedirs(os.path.dirname(os.path.join(cls.dir, name)), exist_ok=True)
            with open(os.path.join(cls.dir, name), 'wb') as file:
                file.write(data)
        cls.server, cls.port = start(cls.dir)

    @classmethod
    def tearDownClass(cls):
        stop(cls.server)
        shutil.rmtree(cls.dir)

    def get(self, path, headers=None, method='GET'):
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_answers(self):
        # path, Accept-Encoding, status, Content-Encoding, body, Cache-Control, Content-Type
        cases = [
            (f'/{WASM}', 'gzip, deflate, br', 200, 'br', self.files[WASM + '.br'], IMMUTABLE, 'application/wasm'),
            (f'/{WASM}', 'gzip', 200, 'gzip', self.files[WASM + '.gz'], IMMUTABLE, 'application/wasm'),
            (f'/{WASM}', 'br;q=0, gzip;q=0.5', 200, 'gzip', self.files[WASM + '.gz'], IMMUTABLE, 'application/wasm'),
            (f'/{WASM}', '*', 200, 'br', self.files[WASM + '.br'], IMMUTABLE, 'application/wasm'),
            (f'/{WASM}', None, 200, None, self.wasm, IMMUTABLE, 'application/wasm'),
            (f'/{WASM}?v=2', 'identity', 200, None, self.wasm, IMMUTABLE, 'application/wasm'),
            ('/', 'br, gzip', 200, 'gzip', self.files['index.html.gz'], 'no-cache', 'text/html; charset=utf-8'),
            ('/index.html', None, 200, None, b'<!doctype html>page', 'no-cache', 'text/html; charset=utf-8'),
            ('/icon-192.png', 'gzip, br', 200, None, b'\x89PNG', 'no-cache', 'image/png'),
            ('/sub/', None, 200, None, b'sub page', 'no-cache', 'text/html; charset=utf-8'),
        ]
        for path, accept, status, coding, body, cache, kind in cases:
            with self.subTest(path=path, accept=accept):
                response, got = self.get(path, {'Accept-Encoding': accept} if accept else {})
                self.assertEqual((response.status, response.getheader('Content-Encoding')), (status, coding))
                self.assertEqual(got, body)
                self.assertEqual(response.getheader('Cache-Control'), cache)
                self.assertEqual(response.getheader('Content-Type'), kind)
                has_copies = path.split('?')[0] in (f'/{WASM}', '/', '/index.html')
                self.assertEqual(response.getheader('Vary'), 'Accept-Encoding' if has_copies else None)

    def test_nothing_outside_the_folder_or_hidden(self):
        for path in ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/.hidden', '/missing.js', '/sub/../.hidden']:
            with self.subTest(path):
                response, body = self.get(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b'secret', body)

    def test_revalidation_and_head(self):
        first, _ = self.get('/index.html', {'Accept-Encoding': 'gzip'})
        again, body = self.get('/index.html', {'Accept-Encoding': 'gzip', 'If-None-Match': first.getheader('ETag')})
        self.assertEqual((again.status, body), (304, b''))
        self.assertEqual(again.getheader('Cache-Control'), 'no-cache')
        # The plain file has an ETag of its own: a cache never takes one for the other.
        plain, _ = self.get('/index.html', {'If-None-Match': first.getheader('ETag')})
        self.assertEqual(plain.status, 200)
        head, body = self.get(f'/{WASM}', method='HEAD')
        self.assertEqual((head.status, body, head.getheader('Content-Length')), (200, b'', str(len(self.wasm))))

    def test_folder_without_slash_is_sent_to_it(self):
        response, _ = self.get('/sub')
        self.assertEqual((response.status, response.getheader('Location')), (301, '/sub/'))


class Https(unittest.TestCase):
    def test_a_certificate_for_the_addresses_served_over_https(self):
        with tempfile.TemporaryDirectory() as work:
            certs = os.path.join(work, 'cert')
            site = os.path.join(work, 'site')
            os.makedirs(site)
            with open(os.path.join(site, 'index.html'), 'w') as file:
                file.write('secure page')
            made = subprocess.run([CERT, certs, '--address', '10.9.8.7'], capture_output=True, text=True, check=True)
            self.assertEqual(made.stdout.strip(), '10.9.8.7')
            names = subprocess.run(['openssl', 'x509', '-in', os.path.join(certs, 'cert.pem'), '-noout', '-ext',
                                    'subjectAltName'], capture_output=True, text=True, check=True).stdout
            for name in ['DNS:localhost', 'IP Address:127.0.0.1', 'IP Address:10.9.8.7']:
                self.assertIn(name, names)
            with open(os.path.join(certs, 'ca.pem'), 'rb') as file:
                authority = file.read()

            # Run again on another network: the same authority (nothing to do on the phone), a
            # new certificate for the new address.
            subprocess.run([CERT, certs, '--address', '10.9.8.9'], capture_output=True, check=True)
            with open(os.path.join(certs, 'ca.pem'), 'rb') as file:
                self.assertEqual(file.read(), authority)
            names = subprocess.run(['openssl', 'x509', '-in', os.path.join(certs, 'cert.pem'), '-noout', '-ext',
                                    'subjectAltName'], capture_output=True, text=True, check=True).stdout
            self.assertIn('IP Address:10.9.8.9', names)
            self.assertNotIn('10.9.8.7', names)
            self.assertEqual(os.stat(os.path.join(certs, 'key.pem')).st_mode & 0o077, 0, 'the key is for us alone')

            server, port = start(site, '--cert', os.path.join(certs, 'cert.pem'), '--key',
                                 os.path.join(certs, 'key.pem'), '--offer-certificate', os.path.join(certs, 'ca.crt'))
            try:
                trusting = ssl.create_default_context(cafile=os.path.join(certs, 'ca.pem'))
                for host in ['127.0.0.1', 'localhost']:
                    with self.subTest(host):
                        connection = http.client.HTTPSConnection(host, port, context=trusting, timeout=10)
                        connection.request('GET', '/')
                        self.assertEqual(connection.getresponse().read(), b'secure page')
                        connection.request('GET', '/certificate.crt')
                        offered = connection.getresponse()
                        with open(os.path.join(certs, 'ca.crt'), 'rb') as file:
                            self.assertEqual(offered.read(), file.read())
                        self.assertEqual(offered.getheader('Content-Type'), 'application/x-x509-ca-cert')
                        connection.close()
                # A browser that does not trust it yet is refused the page, and the server goes on.
                with self.assertRaises(ssl.SSLError):
                    connection = http.client.HTTPSConnection('127.0.0.1', port, context=ssl.create_default_context(),
                                                             timeout=10)
                    connection.request('GET', '/')
                connection = http.client.HTTPSConnection('127.0.0.1', port, context=trusting, timeout=10)
                connection.request('GET', '/index.html')
                self.assertEqual(connection.getresponse().status, 200)
                connection.close()
                # Plain HTTP gets no page.
                with self.assertRaises((http.client.HTTPException, ConnectionError)):
                    plain = http.client.HTTPConnection('127.0.0.1', port, timeout=10)
                    plain.request('GET', '/')
                    plain.getresponse()
            finally:
                stop(server)


if __name__ == '__main__':
    unittest.main()
