<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Runde</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line: the whole word, or the unit where the word takes more than six lines</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Sekunden je gewonnener Runde</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Runde %1: %2 s</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Noch keine Runde gewonnen.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>1 Runde gewonnen, in %1 s.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>%1 Runde gewonnen. Erste %2 s, schnellste %3 s, langsamste %4 s, letzte %5 s.</numerusform>
            <numerusform>%1 Runden gewonnen. Erste %2 s, schnellste %3 s, langsamste %4 s, letzte %5 s.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Values for each bit</source>
        <translation>Die Werte der einzelnen Bits</translation>
    </message>
    <message>
        <source>Bit values: 128, 64, 32, 16, 8, 4, 2, 1</source>
        <translation>Bitwerte: 128, 64, 32, 16, 8, 4, 2, 1</translation>
    </message>
    <message>
        <source>Computer&apos;s ball, at bit %1</source>
        <translation>Ball des Computers, bei Bit %1</translation>
    </message>
    <message>
        <source>The sum of the computer&apos;s clicks</source>
        <translation>Die Summe der Klicks des Computers</translation>
    </message>
    <message>
        <source>The Goal</source>
        <translation>Das Ziel</translation>
    </message>
    <message>
        <source>The sum of your clicks</source>
        <translation>Die Summe deiner Klicks</translation>
    </message>
    <message>
        <source>Current difficulty</source>
        <translation>Aktuelle Schwierigkeit</translation>
    </message>
    <message>
        <source>Computer speed per bit</source>
        <translation>Tempo des Computers pro Bit</translation>
    </message>
    <message>
        <source>How far you are expected to get with your current SPR</source>
        <translation>Wie weit du mit deiner aktuellen S/R voraussichtlich kommst</translation>
    </message>
    <message>
        <source>Your seconds per round</source>
        <translation>Deine Sekunden pro Runde</translation>
    </message>
    <message>
        <source>(Highlight ENTIRE Validation Code, then press Control-C to copy.)</source>
        <translation>(Markiere den GANZEN Prüfcode und kopiere ihn mit Strg+C.)</translation>
    </message>
    <message>
        <source>Validation Code:</source>
        <translation>Prüfcode:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Auf</translation>
    </message>
    <message>
        <source>to see</source>
        <translation>steht,</translation>
    </message>
    <message>
        <source>if you qualify to be listed in the top 50, then copy your Validation</source>
        <translation>ob du unter die besten 50 kommst. Kopiere dann den Prüfcode</translation>
    </message>
    <message>
        <source>Code above and send it to:</source>
        <translation>oben und sende ihn an:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Abgeben</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Speed Graph</source>
        <translation>Tempokurve</translation>
    </message>
    <message>
        <source>Play Again</source>
        <translation>Nochmal</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Piep</translation>
    </message>
    <message>
        <source>Validation code</source>
        <translation>Prüfcode</translation>
    </message>
    <message>
        <source>Scoreboard address</source>
        <translation>Adresse der Bestenliste</translation>
    </message>
    <message>
        <source>Address to send the validation code to</source>
        <translation>Adresse für den Prüfcode</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Gewünschte Taste für: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Drücke R, um die Tasten neu zu belegen, oder klicke auf Los.</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Belege die Tasten nach deinem Geschmack</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>Standardtasten: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Hier klicken für ewige Qualen</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Quillorn wird geladen...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Schwierigkeit: Verschwindendes Ziel</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Schwierigkeit: Ohne Bitwerte</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Schwierigkeit: Ohne rote Summe</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Schwierigkeit: Kein Zurücknehmen</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Schwierigkeit: Ohne blaue Summe</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Punkte:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Prognose: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Schwierigkeit: Normal</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Zuletzt: – , S/R: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>Wegen einer Grenze der Zeitmessung kannst du kurz vor Mitternacht keine Runde beginnen.  Bitte warte ein paar Sekunden.  Danke.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>Deine Systemuhr geht falsch.  Quillorn wird beendet.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Prognose: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Punkte:%1, jetzt Runde:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>Sekunde</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>Sekunden</numerusform>
            <numerusform>Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>Sekunde</numerusform>
            <numerusform>Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Verzögerung: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Zuletzt: %1 , S/R: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>Runde</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>Runde</numerusform>
            <numerusform>Runden</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Du hast%1 %2 in %3 %4 gewonnen.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Du hast%1 %2 in %3 %4 gewonnen. %5 %6 pro Runde.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Für die Bestenliste brauchst du mindestens 90.  Inzwischen vielleicht mehr.  Sieh auf der Website unten nach.</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won</source>
        <translation>Dein Rekord: %1 %2 gewonnen</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won, %3 s per round</source>
        <translation>Dein Rekord: %1 %2 gewonnen, %3 s pro Runde</translation>
    </message>
    <message>
        <source>That is a new personal best.</source>
        <translation>Das ist ein neuer persönlicher Rekord.</translation>
    </message>
    <message>
        <source>Computer&apos;s bit %1</source>
        <translation>Bit des Computers %1</translation>
    </message>
    <message>
        <source>Your bit %1</source>
        <translation>Dein Bit %1</translation>
    </message>
    <message>
        <source>Your bit %1 on</source>
        <translation>Dein Bit %1 an</translation>
    </message>
    <message>
        <source>Your bit %1 off</source>
        <translation>Dein Bit %1 aus</translation>
    </message>
    <message>
        <source>Goal %1</source>
        <translation>Ziel %1</translation>
    </message>
    <message>
        <source>Round won in %1.</source>
        <translation>Runde gewonnen in %1.</translation>
    </message>
</context>
</TS>
