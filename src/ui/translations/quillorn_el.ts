<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Γύρος</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Δευτερόλεπτα</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Γράφημα</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line: the whole word, or the unit where the word takes more than six lines</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Δευτερόλεπτα ανά κερδισμένο γύρο</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Γύρος %1: %2 δ</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Δεν έχει κερδηθεί ακόμη κανένας γύρος.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>Κερδήθηκε 1 γύρος, σε %1 δ.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>%1 γύρος κερδήθηκε. Πρώτος %2 δ, ταχύτερος %3 δ, πιο αργός %4 δ, τελευταίος %5 δ.</numerusform>
            <numerusform>%1 γύροι κερδήθηκαν. Πρώτος %2 δ, ταχύτερος %3 δ, πιο αργός %4 δ, τελευταίος %5 δ.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Values for each bit</source>
        <translation>Η αξία κάθε bit</translation>
    </message>
    <message>
        <source>Bit values: 128, 64, 32, 16, 8, 4, 2, 1</source>
        <translation>Αξίες των bit: 128, 64, 32, 16, 8, 4, 2, 1</translation>
    </message>
    <message>
        <source>Computer&apos;s ball, at bit %1</source>
        <translation>Η μπάλα του υπολογιστή, στο bit %1</translation>
    </message>
    <message>
        <source>The sum of the computer&apos;s clicks</source>
        <translation>Το άθροισμα των κλικ του υπολογιστή</translation>
    </message>
    <message>
        <source>The Goal</source>
        <translation>Ο στόχος</translation>
    </message>
    <message>
        <source>The sum of your clicks</source>
        <translation>Το άθροισμα των κλικ σας</translation>
    </message>
    <message>
        <source>Current difficulty</source>
        <translation>Τρέχουσα δυσκολία</translation>
    </message>
    <message>
        <source>Computer speed per bit</source>
        <translation>Ταχύτητα υπολογιστή ανά bit</translation>
    </message>
    <message>
        <source>How far you are expected to get with your current SPR</source>
        <translation>Πόσο μακριά αναμένεται να φτάσετε με τον τρέχοντα Δ/Γ</translation>
    </message>
    <message>
        <source>Your seconds per round</source>
        <translation>Τα δευτερόλεπτά σας ανά γύρο</translation>
    </message>
    <message>
        <source>(Highlight ENTIRE Validation Code, then press Control-C to copy.)</source>
        <translation>(Επιλέξτε ΟΛΟ τον κωδικό και αντιγράψτε με Control-C.)</translation>
    </message>
    <message>
        <source>Validation Code:</source>
        <translation>Κωδικός επικύρωσης:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Δείτε</translation>
    </message>
    <message>
        <source>to see</source>
        <translation>αν</translation>
    </message>
    <message>
        <source>if you qualify to be listed in the top 50, then copy your Validation</source>
        <translation>μπαίνετε στους 50 πρώτους. Μετά αντιγράψτε τον κωδικό σας</translation>
    </message>
    <message>
        <source>Code above and send it to:</source>
        <translation>και στείλτε τον στο:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Έναρξη</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Υποβολή</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Έξοδος</translation>
    </message>
    <message>
        <source>Speed Graph</source>
        <translation>Γράφημα</translation>
    </message>
    <message>
        <source>Play Again</source>
        <translation>Ξανά</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Σμίκρυνση</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Μπιπ</translation>
    </message>
    <message>
        <source>Validation code</source>
        <translation>Κωδικός επικύρωσης</translation>
    </message>
    <message>
        <source>Scoreboard address</source>
        <translation>Διεύθυνση του πίνακα</translation>
    </message>
    <message>
        <source>Address to send the validation code to</source>
        <translation>Διεύθυνση αποστολής του κωδικού</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Επιθυμητό πλήκτρο για: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Πατήστε R για αλλαγή πλήκτρων ή κάντε κλικ στο Έναρξη.</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Αλλάξτε τα πλήκτρα όπως θέλετε</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>Προεπιλογή: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Έναρξη</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Κάντε κλικ εδώ για αιώνιο μαρτύριο</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Φόρτωση του Quillorn...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Δυσκολία: στόχος που χάνεται</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Δυσκολία: χωρίς αξίες bit</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Δυσκολία: χωρίς κόκκινο άθροισμα</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Δυσκολία: χωρίς αναίρεση</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Δυσκολία: χωρίς μπλε άθροισμα</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Πόντοι:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Πρόβλεψη: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Δυσκολία: κανονική</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Χρόνος: – , Δ/Γ: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>Λόγω ενός περιορισμού του χρονομέτρου, δεν μπορείτε να ξεκινήσετε γύρο λίγο πριν από τα μεσάνυχτα.  Περιμένετε λίγα δευτερόλεπτα.  Ευχαριστούμε.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>Το ρολόι του συστήματος δεν λειτουργεί σωστά.  Το Quillorn κλείνει.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Πρόβλεψη: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Πόντοι:%1, παίζεται ο γύρος:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>δευτερόλεπτο</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>δευτερόλεπτα</numerusform>
            <numerusform>δευτερόλεπτα</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>δευτερόλεπτο</numerusform>
            <numerusform>δευτερόλεπτα</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Καθυστέρηση: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Χρόνος: %1 , Δ/Γ: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>γύρο</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>γύρο</numerusform>
            <numerusform>γύρους</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Κερδίσατε%1 %2 σε %3 %4.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Κερδίσατε%1 %2 σε %3 %4. %5 %6 ανά γύρο.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Λυπούμαστε, χρειάζεστε τουλάχιστον 90 για να μπείτε στον πίνακα.  Ίσως και περισσότερα πια.  Δείτε τον ιστότοπο παρακάτω.</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won</source>
        <translation>Ρεκόρ: κερδίσατε %1 %2</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won, %3 s per round</source>
        <translation>Ρεκόρ: κερδίσατε %1 %2, %3 δευτ. ανά γύρο</translation>
    </message>
    <message>
        <source>That is a new personal best.</source>
        <translation>Αυτό είναι νέο προσωπικό ρεκόρ.</translation>
    </message>
    <message>
        <source>Computer&apos;s bit %1</source>
        <translation>Bit του υπολογιστή %1</translation>
    </message>
    <message>
        <source>Your bit %1</source>
        <translation>Το bit σας %1</translation>
    </message>
    <message>
        <source>Your bit %1 on</source>
        <translation>Το bit σας %1 αναμμένο</translation>
    </message>
    <message>
        <source>Your bit %1 off</source>
        <translation>Το bit σας %1 σβηστό</translation>
    </message>
    <message>
        <source>Goal %1</source>
        <translation>Στόχος %1</translation>
    </message>
    <message>
        <source>Round won in %1.</source>
        <translation>Γύρος κερδισμένος σε %1.</translation>
    </message>
</context>
</TS>
