"""Query strings read as a web server reads them, and Windows-1252 both ways."""

import unittest

import apoio  # noqa: F401  (puts the portal on the path)
from vorlin_portal import wire
from vorlin_portal.wire import Consulta


class LeituraDaConsulta(unittest.TestCase):
    def test_valores(self):
        """Read as a web server reads a query: '&' ends a value, '+' is a
        blank, %XX a byte; the program escapes what it means literally."""
        casos = [
            # (query, key, expected)
            ("log=MARIA&psw=a%26b%23c%2Bd%25e&dom=DEMO", "psw", "a&b#c+d%e"),
            ("log=MARIA&psw=a&b=c&dom=DEMO", "psw", "a"),
            ("log=MARIA&psw=x&dom=DEMO", "dom", "DEMO"),
            ("d=Nota+fiscal+10%25&o=a%26b=c&f=x.pdf", "d", "Nota fiscal 10%"),
            ("d=Nota&o=a%26b=c&f=x.pdf", "o", "a&b=c"),
            # a raw '&' ends the value, a raw '+' is a blank
            ("d=x&o=&f=a+b&c.pdf&Parametro1=p", "f", "a b"),
            ("f=Nota%2BFiscal%20100%25.pdf", "f", "Nota+Fiscal 100%.pdf"),
            ("Parametro1=p&q&Parametro2=z", "Parametro1", "p"),
            ("Parametro1=p&q&Parametro2=z", "Parametro2", "z"),
            ("idPasta=1|0|", "idPasta", "1|0|"),
            ("i=maria%2Bnf%40demo.com.br", "i", "maria+nf@demo.com.br"),
            ("a=1&a=2", "a", "1"),
            ("Nivel=2&Pasta=7", "pasta", "7"),
            ("x=%E7%e3%GZ%4", "x", "çã%GZ%4"),
            ("x=\xe7\xe3o", "x", "ção"),
            ("x=%81%8D", "x", "\x81\x8d"),
            ("x=a=b", "x", "a=b"),
            ("a=l&&t=1", "t", "1"),
        ]
        for cru, chave, esperado in casos:
            with self.subTest(cru=cru, chave=chave):
                self.assertEqual(Consulta(cru).texto(chave), esperado)

    def test_inteiros(self):
        for texto, esperado in [("12", 12), ("-1", -1), ("2147483647", 2**31 - 1),
                                ("2147483648", None), ("1;DROP", None), ("", None),
                                ("1e3", None), ("٣", None)]:
            with self.subTest(texto=texto):
                self.assertEqual(wire.inteiro(texto), esperado)


class Cp1252(unittest.TestCase):
    def test_ida_e_volta(self):
        texto = "Açougue São João — 10€ \x81"
        self.assertEqual(wire.de_cp1252(wire.para_cp1252(texto)), texto)
        self.assertEqual(wire.para_cp1252("ção"), b"\xe7\xe3o")
        self.assertEqual(wire.para_cp1252("日本"), b"??")

    def test_campo_nao_vaza_delimitadores(self):
        campo = wire.campo("a|*+b<!#c>@%d-*=e\r\nf\rg\nh")
        for sep in ("|*+", "<!#", ">@%", "-*=", "\r", "\n"):
            self.assertNotIn(sep, campo)


if __name__ == "__main__":
    unittest.main()
