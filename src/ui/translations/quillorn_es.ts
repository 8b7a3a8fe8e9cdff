<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Ronda</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Segundos</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Gráfica</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line: the whole word, or the unit where the word takes more than six lines</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Segundos por ronda ganada</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Ronda %1: %2 s</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Aún no hay ninguna ronda ganada.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>1 ronda ganada, en %1 s.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>%1 ronda ganada. Primera %2 s, más rápida %3 s, más lenta %4 s, última %5 s.</numerusform>
            <numerusform>%1 rondas ganadas. Primera %2 s, más rápida %3 s, más lenta %4 s, última %5 s.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Values for each bit</source>
        <translation>El valor de cada bit</translation>
    </message>
    <message>
        <source>Bit values: 128, 64, 32, 16, 8, 4, 2, 1</source>
        <translation>Valores de los bits: 128, 64, 32, 16, 8, 4, 2, 1</translation>
    </message>
    <message>
        <source>Computer&apos;s ball, at bit %1</source>
        <translation>Bola del ordenador, en el bit %1</translation>
    </message>
    <message>
        <source>The sum of the computer&apos;s clicks</source>
        <translation>La suma de los clics del ordenador</translation>
    </message>
    <message>
        <source>The Goal</source>
        <translation>La meta</translation>
    </message>
    <message>
        <source>The sum of your clicks</source>
        <translation>La suma de tus clics</translation>
    </message>
    <message>
        <source>Current difficulty</source>
        <translation>Dificultad actual</translation>
    </message>
    <message>
        <source>Computer speed per bit</source>
        <translation>Velocidad del ordenador por bit</translation>
    </message>
    <message>
        <source>How far you are expected to get with your current SPR</source>
        <translation>Hasta dónde llegarás previsiblemente con tu SPR actual</translation>
    </message>
    <message>
        <source>Your seconds per round</source>
        <translation>Tus segundos por ronda</translation>
    </message>
    <message>
        <source>(Highlight ENTIRE Validation Code, then press Control-C to copy.)</source>
        <translation>(Selecciona TODO el código y cópialo con Control-C.)</translation>
    </message>
    <message>
        <source>Validation Code:</source>
        <translation>Código de validación:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Mira</translation>
    </message>
    <message>
        <source>to see</source>
        <translation>para</translation>
    </message>
    <message>
        <source>if you qualify to be listed in the top 50, then copy your Validation</source>
        <translation>saber si entras en el top 50; luego copia tu código de</translation>
    </message>
    <message>
        <source>Code above and send it to:</source>
        <translation>validación y envíalo a:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Speed Graph</source>
        <translation>Gráfica</translation>
    </message>
    <message>
        <source>Play Again</source>
        <translation>Otra vez</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Pitido</translation>
    </message>
    <message>
        <source>Validation code</source>
        <translation>Código de validación</translation>
    </message>
    <message>
        <source>Scoreboard address</source>
        <translation>Dirección del marcador</translation>
    </message>
    <message>
        <source>Address to send the validation code to</source>
        <translation>Dirección a la que enviar el código de validación</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Tecla deseada para: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Pulsa R para cambiar las teclas o haz clic en Empezar.</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Cambia las teclas a tu gusto</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>Teclas por defecto: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Empezar</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Haz clic aquí para un tormento eterno</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Cargando Quillorn...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Dificultad: meta fugaz</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Dificultad: sin valores de bits</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Dificultad: sin suma roja</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Dificultad: sin desmarcar</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Dificultad: sin suma azul</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Puntos:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Previsión: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Dificultad: normal</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Última: – , SPR: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>Por una limitación del temporizador, no puedes empezar una ronda justo antes de medianoche.  Espera unos segundos.  Gracias.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>El reloj del sistema no funciona bien.  Quillorn se cerrará.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Previsión: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Puntos:%1, ahora en la ronda:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>segundo</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>segundos</numerusform>
            <numerusform>segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>segundo</numerusform>
            <numerusform>segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Retardo: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Última: %1 , SPR: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>ronda</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>ronda</numerusform>
            <numerusform>rondas</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Has ganado%1 %2 en %3 %4.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Has ganado%1 %2 en %3 %4. %5 %6 por ronda.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Lo siento, necesitas al menos 90 para entrar en el marcador.  Quizá más a estas alturas.  Consulta la web de abajo.</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won</source>
        <translation>Tu récord: %1 %2</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won, %3 s per round</source>
        <translation>Tu récord: %1 %2, %3 s por ronda</translation>
    </message>
    <message>
        <source>That is a new personal best.</source>
        <translation>Es un nuevo récord personal.</translation>
    </message>
    <message>
        <source>Computer&apos;s bit %1</source>
        <translation>Bit del ordenador %1</translation>
    </message>
    <message>
        <source>Your bit %1</source>
        <translation>Tu bit %1</translation>
    </message>
    <message>
        <source>Your bit %1 on</source>
        <translation>Tu bit %1 encendido</translation>
    </message>
    <message>
        <source>Your bit %1 off</source>
        <translation>Tu bit %1 apagado</translation>
    </message>
    <message>
        <source>Goal %1</source>
        <translation>Meta %1</translation>
    </message>
    <message>
        <source>Round won in %1.</source>
        <translation>Ronda ganada en %1.</translation>
    </message>
</context>
</TS>
